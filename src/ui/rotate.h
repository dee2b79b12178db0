#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace aed {

// Degrees (x, y, z) of a rotation built as Quat::Euler builds it, each in [0, 360).
eng::Vec3 EulerAngles(eng::Quat q);

// A spinner: turns its object about the vertical axis at 100 degrees a second.
class Rotate : public eng::Component {
 public:
  static constexpr float kDegreesPerSecond = 100;
  eng::Vec3 angle;  // Euler angles, degrees

  void Start() override;
  void Update() override;
};

}  // namespace aed
