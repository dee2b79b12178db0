#include "flow/page_popup_double_button.h"

namespace aed {

void Page_PopUpDoubleButton::Init2() {
  Page_PopUpBase::Init2();
  eng::Ref<Page_PopUpDoubleButton> self(this);
  firstButton.Init(Action([self] {
    if (self) self->OnClickFirst();
  }));
  secondButton.Init(Action([self] {
    if (self) self->OnClickSecond();
  }));
  // The button labels follow language switches; show them at once as well,
  // since a scene may open before the next refresh pass.
  confirmBtn.RegisterText(*this);
  denyBtn.RegisterText(*this);
  confirmBtn.RefreshText();
  denyBtn.RefreshText();
}

void Page_PopUpDoubleButton::OverrideText(const std::string& textTitleAddress,
                                          const std::string& textDescriptionAddress, const std::string& extraText) {
  // No opener passes an extra text; one would be joined to the title key.
  std::string titleKey = extraText.empty() ? textTitleAddress : textTitleAddress + " (" + extraText + ")";
  title.SetUpText(titleKey, "");
  description.SetUpText(textDescriptionAddress, "");
}

void Page_PopUpDoubleButton::AddOnClick(std::function<void()> firstCallback, std::function<void()> secondCallback) {
  onClickFirst = std::move(firstCallback);
  onClickSecond = std::move(secondCallback);
}

void Page_PopUpDoubleButton::OnClickFirst() {
  if (onClickFirst) {
    auto action = onClickFirst;
    action();
  }
  DeactivatePage();
  TurnBack();
}

void Page_PopUpDoubleButton::OnClickSecond() {
  TurnBack();
  if (onClickSecond) {
    auto action = onClickSecond;
    action();
  }
  DeactivatePage();
}

}  // namespace aed
