#pragma once
#include "engine/component.h"

namespace aed {

// Turns its object in the plane of its canvas, clockwise, while it is
// active: a busy ring shows that work goes on.
class TurnInPlane : public eng::Component {
 public:
  static constexpr float kDefaultDegreesPerSecond = 300;
  float degreesPerSecond = kDefaultDegreesPerSecond;

  void Update() override;

 private:
  float angle_ = 0;  // degrees, counterclockwise
};

}  // namespace aed
