#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "platform/desktop/machine_devices.h"
#include "platform/sdl/window_loop.h"

namespace testsupport {

// Runs each step once the engine's clock has passed its time, in the frame's
// update, or after the frame is drawn (OnGUI: the picture may be saved then).
class Director : public eng::Component {
 public:
  struct Step {
    double at;
    std::function<void()> run;
    bool afterDrawing = false;
    bool done = false;
  };
  std::vector<Step> steps;

  void Update() override { Run(false); }
  void OnGUI() override { Run(true); }

 private:
  void Run(bool drawn) {
    for (Step& s : steps)
      if (!s.done && s.afterDrawing == drawn && engine().time() >= s.at) {
        s.done = true;
        s.run();
      }
  }
};

// The engine in a window on the machine's own device (answering reachability
// for `serverUrl`) for `seconds`, its last frame saved to `screenshot` when
// given; 0 x 0 fits the window to the canvas.
inline int RunWindowFor(eng::Engine& engine, const std::string& serverUrl, double seconds,
                        const std::string& screenshot = "", int width = 0, int height = 0) {
  auto device = std::make_unique<plat::DesktopDevice>(serverUrl);
  plat::WindowOptions w;
  w.device = device.get();
  engine.Install(std::move(device));
  w.quitAfter = seconds;
  w.width = width;
  w.height = height;
  w.screenshotPath = screenshot;
  return plat::RunWindow(engine, w);
}

}  // namespace testsupport
