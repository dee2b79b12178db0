#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// A touch toggle: every change of its state plays the click sound and runs
// every bound callback with the new state.
class Mobile_Toggle : public eng::Component, public IUIElement_Toggle {
 public:
  bool autoReferenced = true;  // take the toggle from this object at creation
  eng::Ref<eng::UiToggle> toggle;
  std::vector<ActionBool> _onClickAction;

  void Awake() override;

  // Applies startValue first, so the callback being added does not run for it.
  void Initialize(ActionBool callback, bool startValue) override;

  void OnClick(bool value);
};

}  // namespace aed
