#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace aed {

// Fades the viewer side's group of an object in and out.
class Fadables : public eng::Component {
 public:
  bool isFadingObject = false;
  eng::Ref<eng::UiGroup> VR_CGroup;
  eng::Ref<eng::UiGroup> MO_CGroup;  // kept for scene data; never faded
  float TransitionTime = 4;

  // Over TransitionTime; `time` is accepted for callers and not used.
  void FadeIn(std::function<void()> onComplete, float time);
  void FadeOut(std::function<void()> onComplete, float time);
  // True with a viewer group; without one the object is logged.
  bool IsFadable();

  // Moves the group's alpha linearly from start to end over lerpTime seconds
  // of game time, one step per fixed step, then runs onComplete once. Start it
  // on any component: FadeUiGroup ends early, without onComplete, when the
  // group is destroyed.
  static eng::Routine FadeUiGroup(eng::Ref<eng::UiGroup> group, std::function<void()> onComplete, float start,
                                  float end, float lerpTime);

 private:
  void Fade(std::function<void()> onComplete, float start, float end);
};

}  // namespace aed
