#pragma once
#include "engine/component.h"

namespace aed {

// Hides its object on a device without a gyroscope.
class HideIfNotGyro : public eng::Component {
 public:
  void Awake() override;
};

}  // namespace aed
