#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/viewer_profile.h"
#include "platform/sdl/window_loop.h"

namespace plat {

class DesktopDevice;
class MpvVideoPlayerFactory;
class SdlXrSession;

// What the back ends of a run on this machine need to know.
struct BackEndSetup {
  std::string prefsFile;
  std::string soundFolder;  // clips as "<name>.wav"; "" or missing: silent clips
  std::string serverUrl;    // the content server whose reachability the device answers
  // The mouse and arrow keys stand for the gyroscope (`--gyro mouse`).
  bool mouseGyroscope = false;
  // The headset the stereo view is drawn for, and the configuration read
  // again for it when the viewer is entered (nullopt: unreadable, reported).
  eng::ViewerProfile viewerProfile = {};
  std::function<std::optional<eng::ViewerProfile>()> rereadViewerProfile = {};
};

// The process's storage on this machine's files (POSIX): installed first,
// before the data folder is claimed or any file is read, for a run with a
// window or without.
void InstallStorage();

// Fills every engine slot for a run without a window: preferences in the
// file, curl, zip, a headless device answering reachability for the server,
// recorded sound, simulated video, the headless XR session.
void InstallHeadless(eng::Engine& engine, const BackEndSetup& setup);

// The window's back ends, once installed: runs the window on them.
class DesktopWindow {
 public:
  DesktopWindow(eng::Engine& engine, DesktopDevice& device, MpvVideoPlayerFactory& players, SdlXrSession& xr)
      : engine_(engine), device_(device), players_(players), xr_(xr) {}
  // The window until it is closed (see RunWindow). Owns onGlReady, onGlRelease,
  // device and xr: the sphere shows the scene's mpv player, whose GL objects go
  // before the context.
  int Run(WindowOptions options);

 private:
  eng::Engine& engine_;
  DesktopDevice& device_;           // the engine's, for as long as it stays installed
  MpvVideoPlayerFactory& players_;  // the same
  SdlXrSession& xr_;                // the same
};

// Fills every engine slot for the window: preferences in the file, curl, zip,
// SDL's device (with this machine's reachability and links), SDL_mixer's sound
// (recorded instead where no sound device opens), mpv's players drawing into
// the sphere, the window's XR session (the stereo view, the head by gyroscope
// or mouse). Install before the first scene is built.
std::unique_ptr<DesktopWindow> InstallDesktop(eng::Engine& engine, const BackEndSetup& setup);

}  // namespace plat
