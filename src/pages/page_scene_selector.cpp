/*
 * Both scenario buttons end in the same two steps: store the scenario in the session, then switch
 * to the model page. The order matters, because that page looks up its stored icons by the
 * session's scenario when it is activated.
 */
#include "pages/page_scene_selector.h"

#include "flow/manager_flow_base.h"
#include "flow/page_action.h"

namespace aed {

void Page_SceneSelector::Init() {
  BasicPage::Init();
  outOfHospitalScenarioBtn.Init(PageAction(this, &Page_SceneSelector::ChooseExtraHospital));
  pediatricScenarioBtn.Init(PageAction(this, &Page_SceneSelector::Choosepediatric));
  for (SimpleTextElement* text : {&title, &btnHospital, &btnPediatric}) text->RegisterText(*this);
}

void Page_SceneSelector::ChooseExtraHospital() { Choose(ScenarioT::ExtraOspedaliero); }

void Page_SceneSelector::Choosepediatric() { Choose(ScenarioT::Pediatrico); }

void Page_SceneSelector::Choose(ScenarioT scenario) {
  if (Session* session = wiring.session.get()) session->SetScenario(scenario);
  if (Navigation* flow = wiring.navigation.get()) flow->SwitchPage(PageT::DaeSelector);
}

}  // namespace aed
