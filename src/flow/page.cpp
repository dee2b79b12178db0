/*
 * Gives pages their shared start-up, visibility and way back. Awake hands over to the Init of the
 * IInteractive component on the same object. Show and Hide only change the opacity of the two
 * roots, while DeactivatePage switches the root objects off. TurnBack asks the flow manager for
 * the back page.
 */
#include "flow/page.h"

#include "engine/log.h"
#include "flow/manager_flow_base.h"

namespace aed {

void Page::Awake() {
  eng::Log::Info("AWAKE : " + name());
  IInteractive* self = object().GetComponent<IInteractive>();
  if (!self) {
    eng::Log::Info("Errror missing Interface on thisPage");
    return;
  }
  self->Init();
}

std::vector<eng::UiGroup*> Page::MyUiGroups() {
  std::vector<eng::UiGroup*> groups;
  for (eng::Object* root : {roots.mobileElement.get(), roots.vrElement.get()}) {
    if (!root) continue;
    eng::UiGroup* g = root->GetComponent<eng::UiGroup>();
    // A root without a group gets one here, so that Show and Hide have an alpha to set on it.
    if (!g) g = root->AddComponent<eng::UiGroup>();
    groups.push_back(g);
  }
  return groups;
}

void Page::Show() {
  for (eng::UiGroup* g : MyUiGroups()) g->alpha = 1;
  Manager_Flow_Base::SetBottomBar(isBottomBar);
  Manager_Flow_Base::SetTopBar(isTopBar);
}

void Page::Hide() {
  for (eng::UiGroup* g : MyUiGroups()) g->alpha = 0;
}

void Page::DeactivatePage() {
  if (eng::Object* m = roots.GetMobileElement()) m->SetActive(false);
  if (eng::Object* v = roots.GetVRElement()) v->SetActive(false);
}

void Page::TurnBack() {
  // With none there is nowhere to return to, and no switch is made.
  if (onBackOpenPage == PageT::none) return;
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SwitchPage(onBackOpenPage);
}

}  // namespace aed
