/*
 * Drives a pair of control objects, one per canvas, as a single control. The Init overloads differ
 * only in the interface they look up, and share BindBoth, which hands each member in turn to
 * BindMember. Visibility goes through SetActiveIfPresent, so empty members are skipped there too.
 */
#include "ui/simple_element.h"

#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "ui/mode_side.h"

namespace aed {

namespace {

// Control cannot be deduced from the arguments, so callers name it; bind runs only when the member
// has that interface.
template <class Control, class Bind>
void BindMember(eng::Object* member, const Bind& bind) {
  if (!member) return;
  if (Control* control = member->GetComponent<Control>())
    bind(*control);
  else
    eng::Log::Error("Missing IUIELEMNT SCRIPT! " + member->name());
}

void SetActiveIfPresent(eng::Object* member, bool active) {
  if (member) member->SetActive(active);
}

}  // namespace

template <class Control, class Bind>
void SimpleElement::BindBoth(const Bind& bind) const {
  BindMember<Control>(GetVRElement(), bind);
  BindMember<Control>(GetMobileElement(), bind);
}

// The lambda may run twice, once per member, so the callback is passed on without moving it: a
// move could leave the second control an empty one.
void SimpleElement::Init(Action callback) {
  BindBoth<IUIElement_Action>([&](IUIElement_Action& c) { c.Initialize(callback); });
}

void SimpleElement::Init(ActionFloat callback) {
  BindBoth<IUIElement_Float>([&](IUIElement_Float& c) { c.Initialize(callback); });
}

void SimpleElement::Init(ActionInt callback) {
  BindBoth<IUIElement_Int>([&](IUIElement_Int& c) { c.Initialize(callback); });
}

void SimpleElement::Init(ActionLabel callback, float value) {
  BindBoth<IUIElement_Label>([&](IUIElement_Label& c) { c.Initialize(callback, value); });
}

void SimpleElement::Init(ActionBool callback, bool startValue) {
  BindBoth<IUIElement_Toggle>([&](IUIElement_Toggle& c) { c.Initialize(callback, startValue); });
}

void SimpleElement::Activate() {
  SetActiveIfPresent(GetObjectByMode(), true);
}

void SimpleElement::Deactivate() {
  SetActiveIfPresent(GetVRElement(), false);
  SetActiveIfPresent(GetMobileElement(), false);
}

void SimpleElement::SwitchMode() {
  const ModeSide side = SideOfCurrentMode();
  // Without a known mode both members keep their state, rather than both being hidden.
  if (side == ModeSide::none) return;
  SetActiveIfPresent(GetVRElement(), side == ModeSide::vr);
  SetActiveIfPresent(GetMobileElement(), side == ModeSide::mobile);
}

void SimpleElement::SetSidesByType(elementType type) {
  switch (type) {
    case elementType::both: isVr = true; isMobile = true; return;
    case elementType::vr: isVr = true; isMobile = false; return;
    case elementType::mobile: isVr = false; isMobile = true; return;
  }
  eng::Log::Error("NOT implemented name " + ToString(type));
}

}  // namespace aed
