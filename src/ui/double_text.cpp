/*
 * Picks the label for the current mode's side, or null when the mode has none.
 */
#include "ui/double_text.h"

#include "ui/mode_side.h"

namespace aed {

eng::RichTextLabel* DoubleText::GetObjectByMode() const {
  switch (SideOfCurrentMode()) {
    case ModeSide::vr: return vrElement.get();
    case ModeSide::mobile: return mobileElement.get();
    case ModeSide::none: break;
  }
  return nullptr;
}

}  // namespace aed
