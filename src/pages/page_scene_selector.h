#pragma once
#include "base/enums.h"
#include "flow/basic_page.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// The first page of the menu: the choice of scenario, which leads on to the
// AED model.
class Page_SceneSelector : public BasicPage {
 public:
  SimpleElement outOfHospitalScenarioBtn;
  SimpleElement pediatricScenarioBtn;
  SimpleTextElement title;
  SimpleTextElement btnHospital;
  SimpleTextElement btnPediatric;

  void Init() override;

  void ChooseExtraHospital();
  void Choosepediatric();

 private:
  void Choose(ScenarioT scenario);
};

}  // namespace aed
