#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// A touch button: every tap plays the click sound and runs every callback
// bound to it.
class Mobile_ButtonBase : public eng::Component, public IUIElement_Action {
 public:
  bool autoReferenced = true;  // take the button from this object at creation
  eng::Ref<eng::UiButton> _UiButton;
  std::vector<Action> _onClickAction;

  void Awake() override;

  void Initialize(Action callback) override { _onClickAction.push_back(std::move(callback)); }

  void OnClick();
};

}  // namespace aed
