#pragma once
#include "ui/element_interfaces.h"
#include "ui/vr_button_base.h"

namespace aed {

// A gaze button: each click plays the viewer's click sound and runs the one
// bound callback.
class VR_Button : public VR_ButtonBase, public IUIElement {
 public:
  Action _onClickAction;

  // Replaces an earlier callback.
  void Initialize(Action callback) override { _onClickAction = std::move(callback); }
  // Not supported: raise NotImplementedError.
  void Initialize(ActionFloat callback) override;
  void Initialize(ActionBool callback) override;
  void Initialize(ActionInt callback) override;

  void OnClick() override;
};

}  // namespace aed
