/*
 * Hooks a plain page into the flow manager: it joins the page list, and on activation picks its
 * root for the device and passes on its bars.
 */
#include "flow/basic_page.h"

#include "base/not_implemented.h"
#include "flow/manager_flow_base.h"

namespace aed {

void BasicPage::Init() {
  DeactivatePage();
  Manager_Flow_Base::Register(this);
}

void BasicPage::Activate() {
  Show();
  Manager_Flow_Base::SwitchRoot(roots);
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SetComponent(activeComponents);
}

void BasicPage::SwitchMode() { throw NotImplementedError("BasicPage::SwitchMode"); }

}  // namespace aed
