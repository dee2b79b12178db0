#pragma once
#include "engine/engine.h"
#include "engine/math.h"

namespace aed {

// The nearest thing a ray meets on the world canvases within maxDistance: on
// the first canvas plane it crosses, the topmost pointer target under the
// crossing point (an object with a PointerMessageReceiver, a button, or an
// image or label that is a raycast target). Null when it meets nothing.
eng::Object* WorldCanvasRaycast(const eng::Engine& engine, eng::Vec3 origin, eng::Vec3 direction, float maxDistance);

}  // namespace aed
