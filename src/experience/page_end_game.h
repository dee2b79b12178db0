#pragma once
#include <functional>
#include <optional>

#include "flow/basic_page.h"
#include "ui/double_object.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// Shown when the video has played to its end: the rating with the share of
// right answers, and the choice between another run and the menu.
class Page_EndGame : public BasicPage {
 public:
  SimpleElement restartButton;
  SimpleElement goHomeBtn;
  SimpleTextElement resultText;
  SimpleTextElement descriptionText;
  SimpleTextElement restartBtnText;
  SimpleTextElement goMenuBtnText;
  // "Previous best: 80%" under the description; empty when there is none.
  SimpleTextElement previousBestText;
  // Asks for the trainee's best earlier result for this scenario and AED
  // model, in percent, when the rating is shown: the answer is handed to the
  // function given, on this frame or a later one (reading a long history
  // holds no frame); unset or nullopt shows none.
  std::function<void(std::function<void(std::optional<int>)>)> previousBest;

  static constexpr const char* kPreviousBestKey = "P_END_PREVIOUS_BEST";

  void Init() override;
  void Activate() override;
  // Not supported: raises NotImplementedError.

  // s1 title key, s2 description key, s3 the percentage text; then the
  // previous best.
  void Populate(const EndGameTexts& EndPoints);
  // The line of the previous best (a language change keeps its figure), or
  // no line.
  void ShowPreviousBest(std::optional<int> percent);
  void ChooseRestartButton();
  void ChoseGoHome();
};

}  // namespace aed
