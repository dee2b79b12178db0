// Covers src/platform/gl/renderer.cpp, src/platform/gl/gl_api.cpp, src/platform/gl/gl_program.cpp,
// src/platform/stb/stb_text_rasterizer.cpp, src/platform/stb/stb_picture_decoder.cpp.
// The shared renderer as the browser runs it: on an OpenGL ES 3.0 context
// (what WebGL 2 is), with stb's texts and pictures. Every program compiles,
// a frame of images, a picture, a label, the sphere and the stereo view is
// drawn without a GL error, the picture read back holds what was drawn, and
// steady frames allocate nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"
#include "platform/stb/stb_picture_decoder.h"
#include "platform/stb/stb_text_rasterizer.h"
#include "support/allocation_count.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;
// The window, the canvas reference size and the read-back all use this size, so one canvas unit is
// one pixel and the sample points below follow directly from the rectangles.
constexpr int kW = 400, kH = 300;
constexpr int kNoEsContext = 77;  // the child's exit status when the display has none

// Anchors and pivot sit at the parent's top left corner and y is negated, so positions count down
// from the top. Rect 10, 10, 100, 50 covers columns 10 to 110 and rows 10 to 60, with its centre
// at (60, 35).
eng::Object* Rect(eng::Engine& e, eng::Object* parent, const char* name, float x, float y, float w, float h) {
  eng::Object* o = e.CreateObject(name, parent);
  eng::Transform& t = o->transform();
  t.anchorMin = t.anchorMax = t.pivot = {0, 1};
  t.anchoredPosition = {x, -y};
  t.sizeDelta = {w, h};
  return o;
}

struct Frame {
  std::vector<unsigned char> rgba;  // rows from the bottom, as GL reads them
  // Turns a row counted from the top into GL's order: (60, 35) is row 300 - 1 - 35 = 264 and byte
  // (264 * 400 + 60) * 4 = 422640. Nothing is checked, so x must stay within 0..kW-1 and yFromTop
  // within 0..kH-1.
  unsigned char* At(int x, int yFromTop) { return &rgba[(size_t(kH - 1 - yFromTop) * kW + size_t(x)) * 4]; }
};

// Reads what has been drawn without any buffer swap, as the contents of the back buffer are
// undefined after one.
Frame ReadFrame() {
  Frame f;
  f.rgba.resize(size_t(kW) * kH * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  return f;
}

// Each colour channel may differ by `tolerance`; alpha is ignored.
bool Near(const unsigned char* p, int r, int g, int b, int tolerance = 24) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// Disabled so that a normal run passes it by; the test at the end of the file starts it in a
// process of its own under a virtual display.
TEST(EsContext, DISABLED_ChildDrawsWithStbOnOpenGlEs3) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // SDL applies these attributes when the window and context are created, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("es", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // Leaves the whole process at once, because the parent test turns this status into a skip, where
  // a failed assertion would count as a failure.
  if (!context) std::exit(kNoEsContext);
  ASSERT_FALSE(epoxy_is_desktop_gl()) << "not an ES context";
  // epoxy reports the version as ten times the major number plus the minor, so 3.0 is 30.
  ASSERT_GE(epoxy_gl_version(), 30);

  // Has to exist before the renderer starts, so that shader errors logged by Init are still there
  // for the check near the end.
  eng::LogCapture log;
  const fs::path assets = AED360_ASSETS_DIR;
  eng::Engine engine;
  engine.CreateObject("Camera")->tag = "MainCamera";
  eng::Object* mo = engine.CreateObject("Canvas_MO");
  mo->AddComponent<eng::Canvas>()->referenceSize = {kW, kH};
  Rect(engine, mo, "red", 10, 10, 100, 50)->AddComponent<eng::UiImage>()->color = {1, 0, 0, 1};
  eng::UiImage* picture = Rect(engine, mo, "picture", 130, 10, 100, 100)->AddComponent<eng::UiImage>();
  picture->texture = "Images/button_green.png";
  eng::Object* text = Rect(engine, mo, "text", 10, 150, 380, 60);
  text->AddComponent<eng::UiImage>()->color = {0, 0, 0, 1};
  auto* label = text->AddComponent<eng::RichTextLabel>();
  label->text = "Perché “così”";
  label->color = {1, 1, 1, 1};
  label->fontSize = 40;
  engine.Tick(1.0 / 60);

  {
    // The inner block makes sure that the renderer is destroyed while the GL context it drew with
    // still exists.
    plat::Renderer renderer(std::make_unique<plat::StbTextRasterizer>(), std::make_unique<plat::StbPictureDecoder>());
    ASSERT_TRUE(renderer.Init(assets.string())) << "the renderer could not start on ES";
    EXPECT_EQ(renderer.stereoUnavailable(), "");
    eng::SetActiveTextMeasurer(&renderer.measurer());
    renderer.SetSphereSource([&renderer](plat::SphereFrame& f) {
      f.texture = renderer.sphere().testPattern();
      return true;
    });
    renderer.DrawFrame(engine, kW, kH, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    Frame f = ReadFrame();
    EXPECT_TRUE(Near(f.At(60, 35), 255, 0, 0)) << "the red rect";
    const plat::GlTexture* green = renderer.Picture("Images/button_green.png");
    ASSERT_NE(green, nullptr) << "the picture was not decoded";
    // The picture's centre as stb decoded it.
    plat::RgbaBitmap decoded;
    // Decoded a second time, apart from the renderer, to learn the expected colour. The
    // rectangle's centre (180, 60) shows the picture's centre at any scale, so the picture's size
    // does not matter.
    ASSERT_TRUE(plat::StbPictureDecoder().Decode((assets / "Images/button_green.png").string(), decoded));
    const unsigned char* c = decoded.At(decoded.width / 2, decoded.height / 2);
    EXPECT_TRUE(Near(f.At(180, 60), c[0], c[1], c[2])) << "the picture";
    // The label lies on a black image, so white in its 380 by 60 area can only come from glyphs;
    // more than 200 of the 22,800 pixels must be white.
    int white = 0;
    for (int y = 150; y < 210; ++y)
      for (int x = 10; x < 390; ++x) white += Near(f.At(x, y), 255, 255, 255, 40);
    EXPECT_GT(white, 200) << "the label's glyphs";
    // The sphere shows its pattern where no canvas covers it.
    EXPECT_FALSE(Near(f.At(300, 280), 13, 13, 15, 4)) << "no sphere behind the canvas";
    // Two uncounted frames come first, then the allocations made during five more are returned. It
    // is called again after stereo is turned on, when the first frames may once more set things
    // up.
    const auto steadyFrames = [&] {
      for (int i = 0; i < 2; ++i) renderer.DrawFrame(engine, kW, kH, 1);  // settles what the first one made
      const long long before = render_test::Allocations();
      for (int i = 0; i < 5; ++i) renderer.DrawFrame(engine, kW, kH, 1);
      return render_test::Allocations() - before;
    };
    // A negative count means that there is nothing to measure, and the allocation checks are left
    // out.
    if (render_test::Allocations() >= 0) {
      EXPECT_GT(render_test::Allocations(), 0);  // the counter counts
      EXPECT_EQ(steadyFrames(), 0) << "steady frames allocate";
    }

    plat::StereoSettings stereo;
    stereo.on = true;
    renderer.SetStereo(&stereo);
    renderer.DrawFrame(engine, kW, kH, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (render_test::Allocations() >= 0) {
      EXPECT_EQ(steadyFrames(), 0) << "steady stereo frames allocate";
    }
    f = ReadFrame();
    // Every fourth pixel both ways gives 100 * 75 = 7500 samples; the limit of 400 * 300 / 16 / 4
    // = 1875 asks for more than a quarter of them to be lit.
    int lit = 0;
    for (int y = 0; y < kH; y += 4)
      for (int x = 0; x < kW; x += 4) lit += !Near(f.At(x, y), 0, 0, 0, 8);
    EXPECT_GT(lit, kW * kH / 16 / 4) << "the stereo view drew little";
    // The stereo settings and the measurer were passed by address, so both are withdrawn while the
    // objects behind them still live.
    renderer.SetStereo(nullptr);
    eng::SetActiveTextMeasurer(nullptr);
    renderer.Shutdown();
  }
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "shader")) << "a program did not compile";
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

// Runs this same test binary again, filtered to the disabled test. The child's exit status is the
// whole result: 0 passes, kNoEsContext skips, and anything else fails.
TEST(EsContext, TheSharedRendererDrawsOnOpenGlEs3WithStb) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  const int rc = render_test::RunUnderXvfb(
      {render_test::SelfPath(), "--gtest_filter=EsContext.DISABLED_ChildDrawsWithStbOnOpenGlEs3",
       "--gtest_also_run_disabled_tests"},
      {});
  if (rc == kNoEsContext) GTEST_SKIP() << "the virtual display offers no OpenGL ES 3 context";
  EXPECT_EQ(rc, 0) << "the drawing on OpenGL ES 3 failed (the child's output says where)";
}

}  // namespace
