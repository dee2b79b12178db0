#pragma once
#include "ui/element_interfaces.h"
#include "ui/vr_button_base.h"

namespace aed {

// A gaze button: each click plays the viewer's click sound and runs the one
// bound callback.
class VR_Button : public VR_ButtonBase, public IUIElement_Action {
 public:
  Action _onClickAction;

  // Replaces an earlier callback.
  void Initialize(Action callback) override { _onClickAction = std::move(callback); }

  void OnClick() override;
};

}  // namespace aed
