#include "app/windowed.h"

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/window_start.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/mesh_renderer.h"
#include "engine/video_player.h"
#include "platform/mpv/mpv_video_player.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/window_loop.h"
#include "platform/sdl_audio/sdl_audio.h"

namespace aed {

namespace {

// The run controls of the command line.
plat::WindowOptions WindowOptionsOf(const Options& o) {
  plat::WindowOptions w;
  w.screenshotPath = o.screenshot.value_or("");
  w.frameTimesPath = o.frameTimes.value_or("");
  w.frameTimesSkip = size_t(o.frameTimesSkip);
  w.quitAfter = o.quitAfter.value_or(-1);
  w.quitAfterFrames = o.quitAfterFrames ? long(*o.quitAfterFrames) : -1;
  if (o.windowSize) {
    w.width = o.windowSize->width;
    w.height = o.windowSize->height;
  }
  return w;
}

// After the first frame the window's device is the engine's and the splash's
// managers are awake; none has started yet.
void AfterFirstFrame(plat::WindowOptions& w, const Options& o, const std::string& serverUrl) {
  w.afterFirstFrame = [serverUrl, startScene = o.startScene, selection = o.selection,
                       play = o.play](eng::Engine& engine) {
    if (auto* device = dynamic_cast<plat::SdlDevice*>(&engine.device())) device->serverUrl = serverUrl;
    if (selection) SelectVideo(selection->scenario, selection->dae);
    if (startScene) StartScene(engine, *startScene);
    if (play) PlayOnSphere(engine, *play);
  };
}

void* GlProcAddress(void*, const char* name) { return SDL_GL_GetProcAddress(name); }

// The scene's player: its newest frame (mpv), or a test pattern (a player
// without pictures), on its video sphere; while the pause-frame surface is
// shown, its still picture instead. The sphere's material gives the saturation.
plat::Renderer::SphereSource VideoSphereSource(eng::Engine& engine, plat::Renderer& renderer,
                                               const plat::MpvVideoPlayerFactory& players) {
  return [&engine, &renderer, &players](plat::SphereFrame& frame) {
    eng::VideoPlayer360* player = eng::FindLiveVideoPlayer(engine);
    eng::Object* sphere = player ? player->videoSphere.get() : nullptr;
    if (!sphere || !sphere->activeInHierarchy()) return false;
    frame.rotation = sphere->transform().rotation();
    const eng::SphereLook look = eng::LookOfSphere(*sphere);
    frame.saturation = look.saturation;
    frame.texture = renderer.sphere().testPattern();
    // mpv renders under the still too, so that its frames keep flowing.
    if (plat::MpvVideoPlayer* mpv = players.Find(player)) {
      mpv->RenderFrame(mpv->videoWidth(), mpv->videoHeight());
      frame.texture = mpv->GlTexture();
    }
    if (look.still) {
      const plat::GlTexture* still = renderer.Picture(*look.still);  // a missing one is reported once
      if (still) frame.texture = still->id();
    }
    return frame.texture != 0;
  };
}

// Players that the scenes create decode with mpv, sound included, and draw
// into the texture the sphere shows; their GL objects go with the context.
void UseMpvVideo(plat::WindowOptions& w, eng::Engine& engine) {
  auto installed = std::make_shared<plat::MpvVideoPlayerFactory*>(nullptr);
  w.onGlReady = [&engine, installed](plat::Renderer& r) {
    plat::MpvOptions o;
    o.renderVideo = true;
    o.getProcAddress = GlProcAddress;
    o.audioOutput = true;
    auto players = std::make_unique<plat::MpvVideoPlayerFactory>(o);
    r.SetSphereSource(VideoSphereSource(engine, r, *players));
    *installed = players.get();
    engine.Install(std::move(players));
  };
  w.onGlRelease = [&engine, installed] {
    // The scenes' players outlive the context: their GL objects go now.
    if (*installed)
      for (plat::MpvVideoPlayer* p : (*installed)->Players()) p->ReleaseGl();
    engine.Install(std::unique_ptr<eng::VideoPlayerFactory>());
  };
}

}  // namespace

int RunWindowed(eng::Engine& engine, const Options& options, const std::string& serverUrl) {
  if (options.play && !eng::FileExists(*options.play)) {
    std::fprintf(stderr, "aed360: --play: no video file at %s\n", options.play->c_str());
    return 2;
  }
  if (!plat::HasDisplay()) {
    std::fprintf(stderr,
                 "aed360: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are empty); "
                 "run without a window with: aed360 --headless --script FILE\n");
    return 2;
  }
  // Before the first frame builds the scene, so its sounds load from it.
  engine.Install(plat::MakeSdlAudioOutput(eng::JoinPath(engine.readOnlyDataPath, "Sounds")));
  plat::WindowOptions w = WindowOptionsOf(options);
  AfterFirstFrame(w, options, serverUrl);
  UseMpvVideo(w, engine);
  return plat::RunWindow(engine, w);
}

}  // namespace aed
