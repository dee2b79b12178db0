#include "platform/web/web_window_page.h"

#include <emscripten/em_js.h>

namespace plat::web {

namespace {

// The loader (page/loader.js) defines the page's side; a page without it
// (a test under node) has nothing to show.
EM_JS(void, PageShowCanvas, (), {
  if (Module.aed360Page) Module.aed360Page.showCanvas();
});

EM_JS(void, PageShowFailure, (const char* message), {
  var text = UTF8ToString(message);
  if (Module.aed360Page) Module.aed360Page.showFailure(text);
});

}  // namespace

void ShowCanvas() { PageShowCanvas(); }

void ShowFailure(const std::string& message) { PageShowFailure(message.c_str()); }

}  // namespace plat::web
