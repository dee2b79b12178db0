#pragma once
#include "engine/component.h"

namespace aed {

// A one-off slide: the spacing of the horizontal layout on this object moves
// to its end value when the object is created.
class LanguagesAnim : public eng::Component {
 public:
  static constexpr float kEndSpacing = -988.07f;
  static constexpr double kSeconds = 2;

  void Awake() override;
};

}  // namespace aed
