#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace aed {

// A moving picture: while shown, its object slides from where it was placed
// by `offset` (canvas units), rests there, and starts again, once every
// `period` seconds; each showing starts from the beginning.
class SlideLoop : public eng::Component {
 public:
  static constexpr float kSlideShare = 0.6f;  // of the period; the rest is the pause
  eng::Vec2 offset{};
  float period = 2;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Vec2 start_{};
  double elapsed_ = 0;
};

}  // namespace aed
