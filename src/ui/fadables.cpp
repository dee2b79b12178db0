/*
 * Fades a group by recomputing its alpha from the elapsed game time at every fixed step. FadeIn
 * and FadeOut share Fade, which starts the routine only for an object with a viewer group and
 * isFadingObject set; otherwise onComplete is not run.
 */
#include "ui/fadables.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/math.h"

namespace aed {

eng::Routine Fadables::FadeUiGroup(eng::Ref<eng::UiGroup> group, std::function<void()> onComplete, float start,
                                     float end, float lerpTime) {
  const double startTime = eng::Engine::Current().time();
  for (;;) {
    // Looked up again after every wait, as the group may be destroyed in between.
    eng::UiGroup* g = group.get();
    if (!g) co_return;
    // A zero or negative duration lands on the end value at once.
    const double t = lerpTime > 0 ? (eng::Engine::Current().time() - startTime) / lerpTime : 1.0;
    // The clamp makes the last step land exactly on end: 4.02 s of a 4 s fade gives 1.005, used as
    // 1.
    g->alpha = eng::Lerp(start, end, static_cast<float>(std::clamp(t, 0.0, 1.0)));
    if (t >= 1) {
      if (onComplete) onComplete();
      co_return;
    }
    co_await eng::FixedStep();
  }
}

void Fadables::FadeIn(std::function<void()> onComplete, float) { Fade(std::move(onComplete), 0, 1); }

void Fadables::FadeOut(std::function<void()> onComplete, float) { Fade(std::move(onComplete), 1, 0); }

void Fadables::Fade(std::function<void()> onComplete, float start, float end) {
  if (!IsFadable() || !isFadingObject) return;
  StartRoutine(FadeUiGroup(VR_CGroup, std::move(onComplete), start, end, TransitionTime));
}

bool Fadables::IsFadable() {
  if (VR_CGroup) return true;
  eng::Log::Error("Fadedables: " + name() + " has no VR_CGroup to fade");
  return false;
}

}  // namespace aed
