/*
 * Turns the parsed command line into a window run and reports its exit status. WindowRefused
 * checks what would stop the run; RunWindowed translates the options, runs the window and writes
 * the object tree beside a screenshot. Scene start, video playback and the scripted steps are
 * packed into one callback for after the first frame, because they need a running engine.
 */
#include "app/windowed.h"

#include <cstdio>
#include <fstream>

#include "app/driver/driver.h"
#include "app/options.h"
#include "app/window_start.h"
#include "app/window_taps.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "platform/desktop/desktop.h"

namespace aed {

namespace {

// The run controls of the command line.
plat::WindowOptions WindowOptionsOf(const Options& o) {
  plat::WindowOptions w;
  w.screenshotPath = o.screenshot.value_or("");
  w.frameTimesPath = o.frameTimes.value_or("");
  w.frameTimesSkip = size_t(o.frameTimesSkip);
  // An absent limit is passed on as -1, here and for the frame count below.
  w.quitAfter = o.quitAfter.value_or(-1);
  w.quitAfterFrames = o.quitAfterFrames ? long(*o.quitAfterFrames) : -1;
  w.alwaysStereo = o.stereoView;
  if (o.windowSize) {
    w.width = o.windowSize->width;
    w.height = o.windowSize->height;
  }
  // After the first frame the splash's managers are awake; none has started yet.
  WindowSteps steps;
  steps.taps = o.taps;
  for (const std::string& k : o.keys) steps.keys.push_back(*eng::ParseKeyName(k));
  steps.press = [](eng::KeyChord k) { plat::PushKey(k); };
  for (const Options::Drag& d : o.drags) steps.drags.push_back({d.dx, d.dy});
  steps.drag = [](eng::Vec2 d) { plat::PushMouseDrag(d.x, d.y); };
  // Sizes travel as floats because drags and resizes share the Vec2 step type; the callback below
  // turns them back into whole numbers.
  for (const Options::Size& s : o.resizes) steps.resizes.push_back({float(s.width), float(s.height)});
  steps.resize = [](eng::Vec2 s) { plat::ResizeWindow(int(s.x), int(s.y)); };
  // The callback keeps its own copies, so it does not depend on the options living on. Captures
  // are const in this lambda, so StartWindowTaps receives a copy of steps and the callback's own
  // stay intact.
  w.afterFirstFrame = [startScene = o.startScene, selection = o.selection, play = o.play,
                       steps = std::move(steps)](eng::Engine& engine) {
    // The selection is made before a scene or video is started, so keep this order.
    if (selection) SelectVideo(selection->scenario, selection->dae);
    if (startScene) StartScene(engine, *startScene);
    if (play) PlayOnSphere(engine, *play);
    StartWindowTaps(engine, steps);
  };
  return w;
}

}  // namespace

// An empty result means the run may go ahead. The file is checked before the display, so when both
// fail only the file's message is printed; either way the status is 2.
std::optional<int> WindowRefused(const Options& options) {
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
  return std::nullopt;
}

int RunWindowed(eng::Engine& engine, plat::DesktopWindow& window, const Options& options) {
  const int status = window.Run(WindowOptionsOf(options));
  // The scenes are as the last frame left them: their texts beside its picture.
  if (options.screenshot) {
    std::ofstream tree(*options.screenshot + ".tree");
    driver::DumpTree(engine, nullptr, tree);
  }
  return status;
}

}  // namespace aed
