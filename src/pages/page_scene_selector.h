#pragma once
#include "base/enums.h"
#include "flow/basic_page.h"
#include "ui/symple_element.h"
#include "ui/symple_text_element.h"

namespace aed {

// The first page of the menu: the choice of scenario, which leads on to the
// AED model.
class Page_SceneSelector : public BasicPage {
 public:
  SympleElement outOspitalScenarioBtn;
  SympleElement pediatricScenarioBtn;
  SympleTextElement title;
  SympleTextElement btnHospital;
  SympleTextElement btnPediatric;

  void Init() override;

  void ChooseExtraHospital();
  void Choosepediatric();

 private:
  void Choose(ScenarioT scenario);
};

}  // namespace aed
