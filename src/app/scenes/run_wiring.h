#pragma once
#include "flow/wiring.h"

namespace aed {
class Manager_Flow_Base;
}

namespace aed::scenes {

// What the parts of a scene are handed: the long-lived managers the splash
// made, and the scene's own flow manager for navigation.
Wiring RunWiring(Manager_Flow_Base* navigation);
// The long-lived viewer controller is handed the flow of each scene it serves.
void HandSceneToViewer(Manager_Flow_Base* flow);

}  // namespace aed::scenes
