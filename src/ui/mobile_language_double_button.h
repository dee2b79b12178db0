#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// A left/right language selector: each tap cycles through the languages (in
// LanguageT order, wrapping at both ends), then reports the new index and
// lets the page rewrite the label.
class Mobile_LanguageDoubleButton : public eng::Component, public IUIElement_Label {
 public:
  eng::Ref<eng::UiButton> leftButton;
  eng::Ref<eng::UiButton> rightButton;
  eng::Ref<eng::RichTextLabel> text;
  int currentValue = 0;
  int maxValue = 0;
  int stepOnCliK = 1;
  std::vector<ActionLabel> _onRefresh;
  std::vector<ActionInt> _onClickAction;

  void Awake() override;

  void Initialize(ActionInt callback) override { _onClickAction.push_back(std::move(callback)); }
  // Starts at the current language and runs every refresh callback once;
  // `value` is not used.
  void Initialize(ActionLabel callback, float value) override;
  // Not supported: raise NotImplementedError.
  void Initialize(Action callback) override;
  void Initialize(ActionFloat callback) override;
  void Initialize(ActionBool callback) override;

  void OnClickLeft();
  void OnClickRight();

 private:
  void Apply(int value);
  void RunRefresh();
};

}  // namespace aed
