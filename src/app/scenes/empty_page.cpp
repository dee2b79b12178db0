#include "app/scenes/empty_page.h"

#include "app/scenes/scene_widgets.h"
#include "pages/page_empty.h"

namespace aed::scenes {

void MakeEmptyPage(eng::Engine& e, const CanvasPair& canvases, eng::Object* pageHolder, bool background) {
  auto* page =
      PageOn<Page_Empty>(e, pageHolder, "Page_Empty", PageT::Empty, MakeFullRect(e, "Page_Empty", canvases.mobile),
                         MakeFullRect(e, "Page_Empty", canvases.vr));
  page->haveBackground_MO = background;
  page->haveBackground_VR = background;
}

}  // namespace aed::scenes
