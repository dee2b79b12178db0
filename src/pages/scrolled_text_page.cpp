/*
 * Each showing moves both scroll views back to the top, position 1, before the canvas root and the
 * bars are set.
 */
#include "pages/scrolled_text_page.h"

#include "flow/manager_flow_base.h"

namespace aed {

void ScrolledTextPage::Activate() {
  Show();
  for (eng::ScrollView* view : {scrollRect.get(), scrollRectVR.get()})
    if (view) {
      view->verticalNormalizedPosition = 1;
      view->RebuildLayout();
    }
  Manager_Flow_Base::SwitchRoot(roots);
  if (Navigation* flow = wiring.navigation.get()) flow->SetComponent(activeComponents);
}

}  // namespace aed
