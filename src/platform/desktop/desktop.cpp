#include "platform/desktop/desktop.h"

#include <SDL.h>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "engine/video_player.h"
#include "engine/xr_session.h"
#include "platform/curl/curl_http_client.h"
#include "platform/desktop/machine_devices.h"
#include "platform/gl/renderer.h"
#include "platform/gl/scene_sphere.h"
#include "platform/mpv/mpv_video_player.h"
#include "platform/posix/posix_storage.h"
#include "platform/sdl/sdl_xr_session.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "platform/zip/zip_asset_archive.h"

namespace plat {

namespace {

// What every run on this machine uses, window or not.
void InstallMachine(eng::Engine& engine, const BackEndSetup& setup) {
  engine.Install(std::make_unique<eng::JsonFilePreferences>(setup.prefsFile));
  engine.Install(std::make_unique<CurlHttpClient>());
  engine.Install(std::make_unique<ZipArchiveOpener>());
}

void* GlProcAddress(void*, const char* name) { return SDL_GL_GetProcAddress(name); }

// The scene's player: its newest frame (mpv), or a test pattern (a player
// without pictures), on its video sphere (FillSphereFrame).
Renderer::SphereSource VideoSphereSource(eng::Engine& engine, Renderer& renderer,
                                         const MpvVideoPlayerFactory& players) {
  return [&engine, &renderer, &players](SphereFrame& frame) {
    eng::VideoPlayer360* player = ShownSpherePlayer(engine);
    if (!player) return false;
    GLuint texture = 0;
    // mpv renders under the still too, so that its frames keep flowing.
    if (MpvVideoPlayer* mpv = players.Find(player)) {
      mpv->RenderFrame(mpv->videoWidth(), mpv->videoHeight());
      texture = mpv->GlTexture();
    }
    return FillSphereFrame(*player, renderer, texture, frame);
  };
}

}  // namespace

void InstallStorage() { eng::InstallStorage(std::make_unique<PosixStorage>()); }

void InstallHeadless(eng::Engine& engine, const BackEndSetup& setup) {
  InstallMachine(engine, setup);
  engine.Install(std::make_unique<HeadlessMachineDevice>(setup.serverUrl));
  const bool sounds = !setup.soundFolder.empty() && eng::DirectoryExists(setup.soundFolder);
  engine.Install(std::make_unique<eng::NullAudio>(sounds ? setup.soundFolder : ""));
  engine.Install(std::unique_ptr<eng::VideoPlayerFactory>());
  engine.Install(std::unique_ptr<eng::XrSession>());
}

std::unique_ptr<DesktopWindow> InstallDesktop(eng::Engine& engine, const BackEndSetup& setup) {
  InstallMachine(engine, setup);
  auto device = std::make_unique<DesktopDevice>(setup.serverUrl);
  DesktopDevice& deviceRef = *device;
  // One head for the viewer and, with the mouse as gyroscope, for the device.
  auto look = std::make_shared<LookInput>();
  if (setup.mouseGyroscope) device->UseLookAsGyroscope(look);
  auto xr = std::make_unique<SdlXrSession>(look, setup.mouseGyroscope);
  xr->SetViewerProfiles(ViewerProfiles(setup.viewerProfile, setup.rereadViewerProfile));
  SdlXrSession& xrRef = *xr;
  engine.Install(std::move(device));
  engine.Install(MakeSdlAudioOutput(setup.soundFolder));
  // Players decode with mpv, sound included, and draw into the texture the
  // sphere shows; the scenes create them on the GL thread with the context current.
  MpvOptions o;
  o.renderVideo = true;
  o.getProcAddress = GlProcAddress;
  o.audioOutput = true;
  auto players = std::make_unique<MpvVideoPlayerFactory>(o);
  MpvVideoPlayerFactory& playersRef = *players;
  engine.Install(std::move(players));
  engine.Install(std::move(xr));
  return std::make_unique<DesktopWindow>(engine, deviceRef, playersRef, xrRef);
}

int DesktopWindow::Run(WindowOptions options) {
  options.device = &device_;
  options.xr = &xr_;
  options.onGlReady = [this](Renderer& r) { r.SetSphereSource(VideoSphereSource(engine_, r, players_)); };
  options.onGlRelease = [this] {
    // The scenes' players outlive the context: their GL objects go now.
    for (MpvVideoPlayer* p : players_.Players()) p->ReleaseGl();
  };
  return RunWindow(engine_, options);
}

}  // namespace plat
