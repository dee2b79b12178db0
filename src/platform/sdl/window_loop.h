#pragma once
#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/ui_focus.h"

namespace plat {

class Renderer;
class SdlDevice;
class SdlXrSession;

struct WindowOptions {
  std::string title = "aed360";
  // Window size in points; 0: from the first screen canvas's reference
  // shape, fitted into the display.
  int width = 0, height = 0;
  bool vsync = true;
  // After this many seconds of real time the run ends (negative: never),
  // first saving a screenshot of the last frame when a path is given, with
  // the screen layout beside it (screenshotPath + ".layout").
  double quitAfter = -1;
  // The same after this many frames (negative: never). Such a run measures
  // frames: it draws every one, where otherwise the window waits for events
  // while nothing changes.
  long quitAfterFrames = -1;
  std::string screenshotPath;
  // Frame durations summary appended at the end (benchmarks): frame_* from
  // one frame's start to the next (waits for events left out), work_* from a
  // frame's start to its swap, picture_* getting the sphere's picture (a video
  // frame's upload), draw_* the drawing commands after it.
  std::string frameTimesPath;
  size_t frameTimesSkip = 1;  // the first frames (scene building) left out
  // Called with the GL context current once the renderer is ready (set the
  // video sphere's source here), and before the context goes.
  std::function<void(Renderer&)> onGlReady;
  // Called once after the first frame (the first scene is built by then).
  std::function<void(eng::Engine&)> afterFirstFrame;
  std::function<void()> onGlRelease;
  // The engine's device, or what it stands on (not owned): it is given the
  // window while the window is open and steps its gyroscope before each frame.
  SdlDevice* device = nullptr;
  // The engine's XR session (not owned): it is given the window and its
  // events before the pointer, and is stepped around each frame; the stereo
  // view is drawn while its subsystems run, for its viewer, and it is told
  // where the close mark is.
  SdlXrSession* xr = nullptr;
  // The stereo view whatever the session says, for the session's viewer,
  // without the close mark (a video watched in a headset, measuring).
  bool alwaysStereo = false;
};

// Opens the window and runs the engine's frame loop in it until the window is
// closed (or quitAfter). Frames run at the device's target rate while the
// engine has work (Engine::SecondsUntilWork) or input comes; otherwise the
// window sleeps until the next timed work is due or an event arrives. The
// text measurer is the font's for the run. Returns 0, or 1 when no window
// could be opened (the reason is logged).
int RunWindow(eng::Engine& engine, const WindowOptions& options);

// A drag with the left button from the centre of the window by (dx, dy)
// window points, as the mouse's events in SDL's queue: the next frame sees
// the press, the motion in steps, and the release. Nothing without a window.
void PushMouseDrag(float dx, float dy);

// The window's size set to width x height points, as a user's resize would
// (the window's size event follows). Nothing without a window.
void ResizeWindow(int width, int height);

// A key pressed and released, as the keyboard's events in SDL's queue: the
// next frame sees both. Nothing without a window.
void PushKey(eng::KeyChord chord);

// True when an X11 or Wayland display is there to open a window on.
bool HasDisplay();

}  // namespace plat
