#pragma once
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/language_double_button_base.h"

namespace aed {

// A left/right language selector: each tap cycles through the languages (in
// LanguageT order, wrapping at both ends), then reports the new index and
// lets the page rewrite the label.
class Mobile_LanguageDoubleButton : public LanguageDoubleButtonBase {
 public:
  eng::Ref<eng::UiButton> leftButton;
  eng::Ref<eng::UiButton> rightButton;

  void Awake() override;

  void OnClickLeft();
  void OnClickRight();
};

}  // namespace aed
