/*
 * Loops an ease-out slide and a rest by computing the anchored position from the time since
 * enabling. Awake has to record the start before OnEnable restores it.
 */
#include "ui/slide_loop.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace aed {

void SlideLoop::Awake() { start_ = transform().anchoredPosition; }

void SlideLoop::OnEnable() {
  elapsed_ = 0;
  transform().anchoredPosition = start_;
}

void SlideLoop::Update() {
  elapsed_ += engine().deltaTime();
  // The floor keeps a zero or negative period from breaking the division.
  const double cycle = std::max(0.1, static_cast<double>(period));
  const float phase = static_cast<float>(std::fmod(elapsed_, cycle) / cycle);
  // With period 2, at 0.6 s phase is 0.3, t is 0.5 and eased is 0.75.
  const float t = std::min(1.0f, phase / kSlideShare);
  const float eased = 1 - (1 - t) * (1 - t);  // out-quad: it settles into place
  transform().anchoredPosition = start_ + offset * eased;
  engine().RequestFrame();  // it moves every frame
}

}  // namespace aed
