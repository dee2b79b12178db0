#include "platform/web/web_window_page.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// The page's loader (page/index.html) defines its side; a page without it
// (a test under node) has nothing to show.
// clang-format off
EM_JS(void, PageShowCanvas, (), {
  if (Module.aed360Page) Module.aed360Page.showCanvas();
});

EM_JS(void, PageShowFailure, (const char* message), {
  var text = UTF8ToString(message);
  if (Module.aed360Page) Module.aed360Page.showFailure(text);
});
// clang-format on

namespace plat::web {

void ShowCanvas() { PageShowCanvas(); }

void ShowFailure(const std::string& message) { PageShowFailure(message.c_str()); }

}  // namespace plat::web
