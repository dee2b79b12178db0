#include "flow/page_popup_one_button.h"

namespace aed {

namespace {

// Each title text sits in a container that is shown only for its kind.
void ShowContainers(const SimpleTextElement& text, bool show) {
  for (eng::Object* label : text.GetObjects())
    if (eng::Object* container = label->parent()) container->SetActive(show);
}

}  // namespace

void Page_PopUpOneButton::Init2() {
  Page_PopUpBase::Init2();
  eng::Ref<Page_PopUpOneButton> self(this);
  okButton.Init(Action([self] {
    if (self) self->OnClickOk();
  }));
}

void Page_PopUpOneButton::OverrideText(const std::string& textTitleAddress, const std::string& textDescriptionAddress,
                                       std::string extraText, bool isError) {
  if (!extraText.empty()) extraText = " (" + extraText + ")";
  // Without an extra text of its own, a pop-up shows none: an earlier error
  // code would end an unrelated message.
  description.addText.clear();
  ShowContainers(titleError, isError);
  ShowContainers(titleNormal, !isError);
  titleError.SetUpText(textTitleAddress, "");
  titleNormal.SetUpText(textTitleAddress, "");
  description.SetUpText(textDescriptionAddress, extraText);
}

void Page_PopUpOneButton::OnClickOk() {
  DeactivatePage();
  if (OnClick) {
    auto action = OnClick;  // the action may open this pop-up again
    action();
  }
}

}  // namespace aed
