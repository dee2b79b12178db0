#pragma once
#include "engine/component.h"

namespace aed {

// Turns its object (the viewer's camera) with the first touch's movement, as
// a mouse drag in the window gives it: the picture follows the pointer, and a
// drag over the screen's whole height turns the view by degreesPerScreenHeight.
// Starts looking straight ahead; the pitch stays within kMaxPitchDegrees of the
// horizon, so the view never flips over the poles.
class DragLook : public eng::Component {
 public:
  static constexpr float kMaxPitchDegrees = 85;
  float degreesPerScreenHeight = 60;  // the window camera's vertical field of view

  // Degrees: yaw positive to the right, pitch positive downwards.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }

  void Update() override;

 private:
  float yaw_ = 0, pitch_ = 0;
};

}  // namespace aed
