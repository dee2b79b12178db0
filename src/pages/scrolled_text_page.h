#pragma once
#include "engine/ref.h"
#include "engine/scroll_view.h"
#include "flow/basic_page.h"

namespace aed {

// A page of long text in a scroll view that opens at the top every time.
class ScrolledTextPage : public BasicPage {
 public:
  eng::Ref<eng::ScrollView> scrollRect;
  // The viewer canvas's copy of the text, opened at the top as well.
  eng::Ref<eng::ScrollView> scrollRectVR;

  void Activate() override;
};

}  // namespace aed
