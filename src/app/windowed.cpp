#include "app/windowed.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/video_player.h"
#include "platform/mpv/mpv_video_player.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/synthetic_video.h"
#include "platform/sdl/window_loop.h"
#include "platform/sdl_audio/sdl_audio.h"

namespace aed {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A non-negative number from the environment, or `fallback`.
double EnvNumber(const char* name, double fallback) {
  std::string text = Env(name);
  if (text.empty()) return fallback;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end && *end == '\0' && v >= 0) return v;
  std::fprintf(stderr, "aed360: %s=%s is not a number; ignored\n", name, text.c_str());
  return fallback;
}

// Run controls for tests and benchmarks, until the command line has them:
//   AED360_SCREENSHOT=FILE       screenshot (and FILE.layout) at the end
//   AED360_QUIT_AFTER=S          end after S seconds
//   AED360_QUIT_AFTER_FRAMES=N   end after N frames
//   AED360_WINDOW_SIZE=WxH       window size in points
//   AED360_FRAME_TIMES=FILE      frame time summary; AED360_FRAME_TIMES_SKIP=N
//   AED360_BENCH_SCENE=NAME      load this scene after the first frame
//   AED360_BENCH_SPHERE=WxH@FPS  a synthetic video of that size on the sphere
plat::WindowOptions WindowOptionsFromEnvironment() {
  plat::WindowOptions w;
  w.screenshotPath = Env("AED360_SCREENSHOT");
  w.frameTimesPath = Env("AED360_FRAME_TIMES");
  w.quitAfter = EnvNumber("AED360_QUIT_AFTER", -1);
  w.quitAfterFrames = long(EnvNumber("AED360_QUIT_AFTER_FRAMES", -1));
  w.frameTimesSkip = size_t(EnvNumber("AED360_FRAME_TIMES_SKIP", 1));
  std::string size = Env("AED360_WINDOW_SIZE");
  if (!size.empty() && std::sscanf(size.c_str(), "%dx%d", &w.width, &w.height) != 2) w.width = w.height = 0;
  std::string scene = Env("AED360_BENCH_SCENE");
  if (!scene.empty()) w.afterFirstFrame = [scene](eng::Engine& e) { e.scenes().Load(scene); };
  return w;
}

void* GlProcAddress(void*, const char* name) { return SDL_GL_GetProcAddress(name); }

template <class Fn>
void ForEachMpvPlayer(const eng::Object& o, Fn& fn) {
  for (auto* player : o.GetComponents<plat::MpvVideoPlayer>()) fn(*player);
  for (size_t i = 0; i < o.ChildCount(); ++i) ForEachMpvPlayer(*o.Child(i), fn);
}

// The scene's player: its newest frame (mpv), or a test pattern (a player
// without pictures), on its video sphere.
plat::Renderer::SphereSource VideoSphereSource(eng::Engine& engine, plat::Renderer& renderer) {
  return [&engine, &renderer](plat::SphereFrame& frame) {
    eng::VideoPlayer360* player = eng::FindLiveVideoPlayer(engine);
    eng::Object* sphere = player ? player->videoSphere.get() : nullptr;
    if (!sphere || !sphere->activeInHierarchy()) return false;
    frame.rotation = sphere->transform().rotation();
    if (auto* mpv = dynamic_cast<plat::MpvVideoPlayer*>(player)) {
      mpv->RenderFrame(mpv->videoWidth(), mpv->videoHeight());
      frame.texture = mpv->GlTexture();
    } else {
      frame.texture = renderer.sphere().testPattern();
    }
    return frame.texture != 0;
  };
}

// Players that the scenes create decode with mpv, sound included, and draw
// into the texture the sphere shows; their GL objects go with the context.
void UseMpvVideo(plat::WindowOptions& w, eng::Engine& engine) {
  w.onGlReady = [&engine](plat::Renderer& r) {
    plat::MpvOptions o;
    o.renderVideo = true;
    o.getProcAddress = GlProcAddress;
    o.audioOutput = true;
    plat::InstallMpvVideoPlayer(o);
    r.SetSphereSource(VideoSphereSource(engine, r));
  };
  w.onGlRelease = [&engine] {
    auto release = [](plat::MpvVideoPlayer& p) { p.ReleaseGl(); };
    for (size_t i = 0; i < engine.RootCount(); ++i) ForEachMpvPlayer(*engine.Root(i), release);
    eng::SetVideoPlayerFactory({});
  };
}

// With AED360_BENCH_SPHERE, a synthetic video of that size on the sphere
// whatever the scene holds.
void UseSyntheticVideo(plat::WindowOptions& w, eng::Engine& engine) {
  int vw = 0, vh = 0;
  double fps = 30;
  std::string spec = Env("AED360_BENCH_SPHERE");
  if (spec.empty() || std::sscanf(spec.c_str(), "%dx%d@%lf", &vw, &vh, &fps) < 2 || vw <= 0 || vh <= 0) return;
  auto video = std::make_shared<plat::SyntheticVideo>();
  auto ready = w.onGlReady;
  auto release = w.onGlRelease;
  w.onGlReady = [ready, &engine, video, vw, vh, fps](plat::Renderer& r) {
    if (ready) ready(r);
    video->Init(vw, vh, fps);
    r.SetSphereSource([&engine, video](plat::SphereFrame& f) {
      f.texture = video->Frame(engine.time());
      return true;
    });
  };
  w.onGlRelease = [release, video] {
    video->Release();
    if (release) release();
  };
}

}  // namespace

int RunWindowed(eng::Engine& engine, const Options&) {
  if (!plat::HasDisplay()) {
    std::fprintf(stderr,
                 "aed360: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are empty); "
                 "run without a window with: aed360 --headless --script FILE\n");
    return 2;
  }
  // Before the first frame builds the scene, so its sounds load from it.
  eng::SetAudioOutput(plat::MakeSdlAudioOutput(eng::JoinPath(engine.readOnlyDataPath, "Sounds")));
  plat::WindowOptions w = WindowOptionsFromEnvironment();
  UseMpvVideo(w, engine);
  UseSyntheticVideo(w, engine);
  return plat::RunWindow(engine, w);
}

}  // namespace aed
