#pragma once
#include "engine/ref.h"
#include "engine/scroll_view.h"
#include "flow/basic_page.h"

namespace aed {

// A page of long text in a scroll view that opens at the top every time.
class ScrolledTextPage : public BasicPage {
 public:
  eng::Ref<eng::ScrollView> scrollRect;

  void Activate() override;
};

}  // namespace aed
