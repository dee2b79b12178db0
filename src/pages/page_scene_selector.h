#pragma once
#include "core/enums.h"
#include "flow/page.h"
#include "ui/symple_element.h"
#include "ui/symple_text_element.h"

namespace aed {

// The first page of the menu: the choice of scenario, which leads on to the
// AED model.
class Page_SceneSelector : public Page, public IInteractive {
 public:
  SympleElement outOspitalScenarioBtn;
  SympleElement pediatricScenarioBtn;
  SympleTextElement title;
  SympleTextElement btnHospital;
  SympleTextElement btnPediatric;

  void Init() override;
  void Activate() override;
  void Deactivate() override { DeactivatePage(); }
  // Not supported: raises NotImplementedError.
  void SwitchMode() override;
  eng::Object* GetObject() override { return &object(); }

  void ChooseExtraHospital();
  void Choosepediatric();

 private:
  void Choose(ScenarioT scenario);
};

}  // namespace aed
