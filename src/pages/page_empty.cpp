/*
 * Sets up a bare page, then runs the Init2 hook.
 */
#include "pages/page_empty.h"

namespace aed {

void Page_Empty::Init() {
  BasicPage::Init();
  Init2();
}

}  // namespace aed
