/*
 * Shows a message with a single button, as a notice or as an error. OverrideText picks which of
 * the two titles is visible, and OnClickOk hides the pop-up before running the callback, without
 * turning back.
 */
#pragma once
#include <functional>
#include <string>

#include "flow/page_popup_base.h"
#include "ui/symple_element.h"
#include "ui/symple_text_element.h"

namespace aed {

// Notices and errors: lies over the current page without becoming current.
class Page_PopUpOneButton : public Page_PopUpBase {
 public:
  SympleElement okButton;
  std::function<void()> OnClick;
  SympleTextElement titleError;
  SympleTextElement titleNormal;
  SympleTextElement description;

  // An extraText of "404" reaches the description as " (404)"; an empty one adds nothing.
  void OverrideText(const std::string& textTitleAddress, const std::string& textDescriptionAddres,
                    std::string extraText, bool isError);
  void AddOnClick(std::function<void()> onClik) { OnClick = std::move(onClik); }
  void OnClickOk();

 protected:
  void Init2() override;
};

}  // namespace aed
