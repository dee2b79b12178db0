#pragma once
#include <array>
#include <string>

namespace aed {

// A time window during which the scene's target marks where the action is.
struct PointOfInterest {
  std::string type;
  float startingTime = 0;
  float endTime = 0;
  float x = 0;
  float y = 0;
  float z = 0;

  // In the local space of the target's parent.
  std::array<float, 3> TargetPosition() const { return {x, y, z}; }
};

}  // namespace aed
