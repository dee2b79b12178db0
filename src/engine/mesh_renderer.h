#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

// A small marker drawn at its object's world position while enabled: a round
// blob of `radius` metres facing the camera.
class MeshRenderer : public Component {
 public:
  Color color{1, 0.2f, 0.2f, 0.9f};
  float radius = 0.15f;
};

}  // namespace eng
