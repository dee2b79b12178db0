#pragma once
#include "base/text_ui_element.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// A left/right volume stepper: each tap moves the value by stepOnCliK on the
// 0.01 grid within 0..maxValue, reports it and lets the page rewrite the
// label. The label's wording is entirely the page's refresh callback.
class Mobile_VolumeDoubleButton : public eng::Component,
                                  public IUIElement_Float,
                                  public IUIElement_Label,
                                  public ITextUIElement {
 public:
  eng::Ref<eng::UiButton> leftButton;
  eng::Ref<eng::UiButton> rightButton;
  eng::Ref<eng::RichTextLabel> text;
  ActionFloat _onClickAction;
  ActionLabel _onRefresh;
  float maxValue = 1.0f;
  float stepOnCliK = 0.1f;
  float currentValue = 0.0f;

  void Awake() override;

  // Replaces an earlier value callback.
  void Initialize(ActionFloat callback) override { _onClickAction = std::move(callback); }
  // Replaces the refresh callback, takes `value` and runs the refresh once.
  void Initialize(ActionLabel callback, float value) override;

  // Both only run the refresh callback; the arguments are not used.
  void SetUpText(const std::string& Address, const std::string& additionalText) override;
  void RefreshText() override;

  void OnClickLeft();
  void OnClickRight();

 private:
  void Step(float signedStep);
};

}  // namespace aed
