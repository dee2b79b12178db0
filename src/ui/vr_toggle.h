#pragma once
#include <vector>

#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"
#include "ui/vr_button_base.h"

namespace aed {

// A gaze toggle: each click plays the viewer's click sound, inverts the
// toggle and runs every bound callback with the new state. Its gaze target
// comes from scene data.
class VR_Toggle : public VR_ButtonBase, public IUIElement_Toggle {
 public:
  eng::Ref<eng::UiToggle> toggle;
  std::vector<ActionBool> _onClickActionBool;

  // Takes the toggle (not the gaze target) from this object.
  void Awake() override;

  // Applies startValue first, then adds the callback to those bound.
  void Initialize(ActionBool callback, bool startValue) override;

  void OnClick() override;
};

}  // namespace aed
