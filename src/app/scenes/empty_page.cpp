#include "app/scenes/empty_page.h"

#include "app/scenes/scene_widgets.h"
#include "pages/page_empty.h"

namespace aed::scenes {

void MakeEmptyPage(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder,
                   bool background) {
  // In the experience (no background) the video plays behind it: offer to leave.
  std::vector<element> bar;
  if (!background) bar = {element::goMenu};
  auto* page =
      PageOn<Page_Empty>(e, run, pageHolder, "Page_Empty", PageT::Empty, MakeFullRect(e, "Page_Empty", canvases.mobile),
                         MakeFullRect(e, "Page_Empty", canvases.vr), std::move(bar));
  page->haveBackground_MO = background;
  page->haveBackground_VR = background;
}

}  // namespace aed::scenes
