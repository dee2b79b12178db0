/*
 * Shows a message whose OK hides it and then runs an optional callback, with texts and callback
 * replaced at each opening.
 */
#pragma once
#include <functional>
#include <string>

#include "flow/page_popup_base.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// Notices and errors: lies over the current page without becoming current.
class Page_PopUpOneButton : public Page_PopUpBase {
 public:
  SimpleElement okButton;
  std::function<void()> OnClick;
  // Both titles receive the same text; isError decides whose container is shown.
  SimpleTextElement titleError;
  SimpleTextElement titleNormal;
  SimpleTextElement description;

  void OverrideText(const std::string& textTitleAddress, const std::string& textDescriptionAddress,
                    std::string extraText, bool isError);
  void AddOnClick(std::function<void()> onClick) { OnClick = std::move(onClick); }
  void OnClickOk();

 protected:
  void Init2() override;
};

}  // namespace aed
