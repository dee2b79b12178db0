#pragma once
#include <optional>
#include <string_view>

#include "engine/ui_focus.h"

namespace plat::web {

// A key as the browser names it (KeyboardEvent.key: "Tab", "Enter", " ",
// "ArrowLeft", "F5", "1"...) as the engine names it; the same keys the
// desktop maps. Nothing for a key the application does not use.
std::optional<eng::Key> EngineKeyOfDomKey(std::string_view domKey);

// Wheel steps (positive away from the user, one a notch) of a wheel event's
// deltaY in its deltaMode (0 pixels, 1 lines, 2 pages), as the browser
// reports it (positive towards the user).
float WheelSteps(double deltaY, unsigned long deltaMode);

}  // namespace plat::web
