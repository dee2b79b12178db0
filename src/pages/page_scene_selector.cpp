#include "pages/page_scene_selector.h"

#include "core/main_manager.h"
#include "core/not_implemented.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"

namespace aed {

void Page_SceneSelector::Init() {
  DeactivatePage();
  Manager_Flow_Base::Registr(this);
  outOspitalScenarioBtn.Init(PageAction(this, &Page_SceneSelector::ChooseExtraHospital));
  pediatricScenarioBtn.Init(PageAction(this, &Page_SceneSelector::Choosepediatric));
  for (SympleTextElement* text : {&title, &btnHospital, &btnPediatric}) text->RegistText(*this);
}

void Page_SceneSelector::Activate() {
  Show();
  Manager_Flow_Base::SwitchRoot(roots);
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SetComponent(activeComponentes);
}

void Page_SceneSelector::SwitchMode() { throw NotImplementedError("Page_SceneSelector::SwitchMode"); }

void Page_SceneSelector::ChooseExtraHospital() { Choose(ScenarioT::ExtraOspedaliero); }

void Page_SceneSelector::Choosepediatric() { Choose(ScenarioT::Pediatrico); }

void Page_SceneSelector::Choose(ScenarioT scenario) {
  MainManager::SelectSceenarrio(scenario);
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SwitchPage(PageT::DaeSelector);
}

}  // namespace aed
