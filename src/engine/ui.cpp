/*
 * Works out how nested groups dim or block what lies under them, lets buttons and toggles take a
 * press only when that check passes, and builds the tweens that fade or recolour groups and
 * images. Both group queries climb from the object itself through its parents.
 */
#include "engine/ui.h"

namespace eng {

float UiGroup::EffectiveAlpha(const Object& object) {
  float a = 1;
  for (const Object* o = &object; o; o = o->parent()) {
    UiGroup* g = o->GetComponent<UiGroup>();
    if (!g || !g->enabled()) continue;
    // A group at 0.5 inside one at 0.8 gives 0.4; with ignoreParentGroups on the inner one the
    // climb ends there and gives 0.5.
    a *= g->alpha;
    if (g->ignoreParentGroups) break;
  }
  return a;
}

bool UiGroup::EffectiveInteractable(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    UiGroup* g = o->GetComponent<UiGroup>();
    if (!g || !g->enabled()) continue;
    // Tested before ignoreParentGroups, so a group cut off from its parents still applies its own
    // flags.
    if (!g->interactable || !g->blocksRaycasts) return false;
    if (g->ignoreParentGroups) break;
  }
  return true;
}

bool UiButton::IsInteractable() const {
  return interactable && isActiveAndEnabled() && UiGroup::EffectiveInteractable(object());
}

bool UiButton::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void UiToggle::SetIsOn(bool value) {
  if (isOn_ == value) return;
  // Stored before the event, so a listener that reads isOn() sees the new value, and one that sets
  // the same value again returns early.
  isOn_ = value;
  onValueChanged.Invoke(value);
}

bool UiToggle::IsInteractable() const {
  return interactable && isActiveAndEnabled() && UiGroup::EffectiveInteractable(object());
}

bool UiToggle::Press() {
  if (!IsInteractable()) return false;
  SetIsOn(!isOn_);
  return true;
}

TweenPtr FadeGroup(UiGroup* group, float to, double duration) {
  auto t = TweenValue([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, to, duration);
  // The lambdas hold a bare pointer, so the tween is tied to the group's life.
  t->SetTarget(group->LifeToken());
  return t;
}

TweenPtr FadeImage(UiImage* image, float to, double duration) {
  auto t = TweenValue([image] { return image->color.a; }, [image](float v) { image->color.a = v; }, to, duration);
  t->SetTarget(image->LifeToken());
  return t;
}

TweenPtr ColorImage(UiImage* image, Color to, double duration) {
  auto t = TweenColor([image] { return image->color; }, [image](Color c) { image->color = c; }, to, duration);
  t->SetTarget(image->LifeToken());
  return t;
}

}  // namespace eng
