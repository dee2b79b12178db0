#pragma once
#include "engine/ref.h"
#include "ui/ui_actions.h"

namespace aed {

// A control's callback that runs page->*handler while the page lives: the
// controls may outlive their page, and a tap after it is gone does nothing.
template <class PageClass>
Action PageAction(PageClass* page, void (PageClass::*handler)()) {
  return [self = eng::Ref<PageClass>(page), handler] {
    if (PageClass* p = self.get()) (p->*handler)();
  };
}

}  // namespace aed
