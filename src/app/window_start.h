#pragma once
#include <string>

#include "base/enums.h"

namespace eng {
class Engine;
}

namespace aed {

// What the window run does once the splash's managers exist (after its first
// frame), on the command line's request.

// --start-scene: loads the scene by name, through the application manager
// when it is there, as the application itself loads scenes.
void StartScene(eng::Engine& engine, const std::string& name);

// --selection: the scenario and AED model, as the menu chooses them.
void SelectVideo(ScenarioT scenario, DaeT dae);

// --play: loads the experience scene and, once it is built, puts `file` in
// its video adapter's playlist as the only video and plays it; the scene's
// look control turns the view. A video that cannot be played is logged as an
// error.
void PlayOnSphere(eng::Engine& engine, const std::string& file);

}  // namespace aed
