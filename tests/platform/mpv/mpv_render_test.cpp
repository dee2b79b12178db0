// Covers src/platform/mpv/mpv_video_player.cpp.
// The mpv picture path: frames drawn through the render API into the player's
// texture, on a surfaceless software GL context (no window needed).
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "platform/mpv/mpv_video_player.h"
#include "support/video_test_files.h"

using namespace eng;
using namespace vidtest;
using plat::MpvVideoPlayer;

namespace {

// A GL 3.3 core context current on this thread, or none when the machine has no EGL.
class OffscreenGl {
 public:
  OffscreenGl() {
    if (!epoxy_has_egl()) return;
    display_ = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) return;
    eglBindAPI(EGL_OPENGL_API);
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttrs, &config, 1, &count) || count < 1) return;
    const EGLint contextAttrs[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttrs);
    if (context_ != EGL_NO_CONTEXT) ready_ = eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  ~OffscreenGl() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display stays initialised: the software driver loses a few bytes
    // when it is terminated, which the leak checker would hold against us.
  }
  bool ready() const { return ready_; }
  static void* ProcAddress(void*, const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool ready_ = false;
};

struct Rgba {
  int r, g, b;
};

// Plays the clip for half a second, drawing its frames on the way, and reads
// the texture back.
void DrawsTopRowFirst(const std::string& clip, plat::MpvPicturePath path) {
  Engine engine;
  plat::MpvOptions options;
  options.renderVideo = true;
  options.picturePath = path;
  options.getProcAddress = &OffscreenGl::ProcAddress;
  auto* player = engine.CreateObject("Player")->AddComponent<MpvVideoPlayer>(options);
  EXPECT_EQ(player->softwarePicture(), path == plat::MpvPicturePath::Software);
  std::vector<std::string> errors;
  player->errorReceived.Add(&errors, [&](VideoPlayer360*, const std::string& m) { errors.push_back(m); });
  player->LoadVideo(clip, true);

  // The window's framebuffer stays bound across RenderFrame.
  GLuint windowFbo = 0, windowTex = 0;
  glGenTextures(1, &windowTex);
  glBindTexture(GL_TEXTURE_2D, windowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &windowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, windowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowTex, 0);
  glViewport(0, 0, 16, 16);

  int drawn = 0;
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  while (player->time() < 0.5 && errors.empty() &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto now = std::chrono::steady_clock::now();
    engine.Tick(std::chrono::duration<double>(now - last).count());
    last = now;
    if (player->videoWidth() > 0 && player->RenderFrame(player->videoWidth(), player->videoHeight())) ++drawn;
  }
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_GT(drawn, 0);
  ASSERT_NE(player->GlTexture(), 0u);

  GLint boundFbo = 0, viewport[4], rowLength = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundFbo);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  EXPECT_EQ(GLuint(boundFbo), windowFbo);
  EXPECT_EQ(viewport[2], 16);
  EXPECT_EQ(rowLength, 0);

  std::vector<unsigned char> pixels(320 * 160 * 4);
  glBindTexture(GL_TEXTURE_2D, player->GlTexture());
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto at = [&](int x, int row) {
    const unsigned char* p = &pixels[size_t(row * 320 + x) * 4];
    return Rgba{p[0], p[1], p[2]};
  };
  const Rgba top = at(160, 20), bottom = at(160, 140);
  EXPECT_GT(top.r, 180);
  EXPECT_LT(top.b, 80);
  EXPECT_GT(bottom.b, 180);
  EXPECT_LT(bottom.r, 80);

  engine.Destroy(&player->object());
  engine.Tick(0.01);  // frees the render context while the GL context is current
  glDeleteFramebuffers(1, &windowFbo);
  glDeleteTextures(1, &windowTex);
}

// mpv's OpenGL path and the software path (picture converted in memory, then
// uploaded) give the same texture.
TEST(MpvRender, DrawsFramesIntoItsTextureTopRowFirst) {
  TempDir dir;
  // Red over blue, so that the texture's orientation shows.
  const std::string clip =
      MakeClip(dir, "halves.mp4", "color=c=red:s=320x80:r=30[a];color=c=blue:s=320x80:r=30[b];[a][b]vstack");
  if (clip.empty()) GTEST_SKIP() << "ffmpeg could not make the test clip";
  OffscreenGl gl;
  if (!gl.ready()) GTEST_SKIP() << "no offscreen OpenGL on this machine";
  for (auto path : {plat::MpvPicturePath::OpenGl, plat::MpvPicturePath::Software}) {
    SCOPED_TRACE(path == plat::MpvPicturePath::OpenGl ? "OpenGL" : "software");
    DrawsTopRowFirst(clip, path);
  }
}

}  // namespace
