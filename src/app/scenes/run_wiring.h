#pragma once
#include "flow/wiring.h"

namespace aed::scenes {

// What the parts of a scene are handed: the long-lived managers the splash
// made, and the scene's own flow manager for navigation.
Wiring RunWiring(Manager_Flow_Base* navigation);

}  // namespace aed::scenes
