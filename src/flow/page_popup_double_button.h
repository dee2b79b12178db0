/*
 * Puts a question with two answers: Init2 wires the buttons once, while each opening supplies the
 * texts and callbacks.
 */
#pragma once
#include <functional>
#include <string>

#include "flow/page_popup_base.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// Yes/no questions: becomes the current page and returns to its back page.
class Page_PopUpDoubleButton : public Page_PopUpBase {
 public:
  SimpleElement firstButton;
  SimpleElement secondButton;
  // Runs before the pop-up closes and turns back; when empty, the button only does the latter.
  std::function<void()> onClickFirst;
  // Runs after the turn back, but before the pop-up is deactivated.
  std::function<void()> onClickSecond;
  SimpleTextElement title;
  SimpleTextElement description;
  SimpleTextElement confirmBtn;
  SimpleTextElement denyBtn;

  void OverrideText(const std::string& textTitleAddress, const std::string& textDescriptionAddress,
                    const std::string& extraText);
  void AddOnClick(std::function<void()> firstCallback, std::function<void()> secondCallback);
  void OnClickFirst();
  void OnClickSecond();

 protected:
  void Init2() override;
};

}  // namespace aed
