#pragma once
#include "flow/basic_page.h"
#include "ui/double_object.h"
#include "ui/symple_element.h"
#include "ui/symple_text_element.h"

namespace aed {

// Shown when the video has played to its end: the rating with the share of
// right answers, and the choice between another run and the menu.
class Page_Endagame : public BasicPage {
 public:
  SympleElement restartButton;
  SympleElement goHomeBtn;
  SympleTextElement resultText;
  SympleTextElement descriptionText;
  SympleTextElement restartBtnText;
  SympleTextElement goMenuBtnText;

  void Init() override;
  void Activate() override;
  // Not supported: raises NotImplementedError.

  // s1 title key, s2 description key, s3 the percentage text.
  void Populate(const DoubleString& EndPoints);
  void ChooseRestartButton();
  void ChoseGoHome();
};

}  // namespace aed
