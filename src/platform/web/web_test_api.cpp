/*
 * Lets a script in the page inspect the running engine: the functions of window.aed360 call the
 * exported C functions, which read the engine and log kept in one static TestApi and return text.
 * The exports share that object's answer buffer, so a returned pointer holds only until the next
 * call, and the script copies it at once with UTF8ToString. InstallTestApi sets the pointers
 * before it defines window.aed360, so a page that sees `ready` finds them filled.
 */
#include "platform/web/web_test_api.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "engine/device.h"
#include "engine/ui_layout.h"
#include "platform/web/web_canvas.h"

// The page's side of the test interface: it calls the exports below.
// clang-format off
EM_JS(void, DefineTestApi, (), {
  var text = function(pointer) { return UTF8ToString(pointer); };
  window.aed360 = {
    ready : true,
    tree : function() { return text(Module._aed360_tree()); },
    logText : function() { return text(Module._aed360_log_text()); },
    centre : function(path) {
      // Counts UTF-8 bytes, not characters, plus the closing zero: "Root/é" has 6 characters but 7
      // bytes, so 8 are allocated.
      var size = lengthBytesUTF8(String(path)) + 1;
      var pointer = Module._malloc(size);
      stringToUTF8(String(path), pointer, size);
      var answer = text(Module._aed360_centre(pointer));
      Module._free(pointer);
      // An empty answer is falsy in JavaScript and becomes null before JSON.parse, which would
      // throw on it.
      return answer ? JSON.parse(answer) : null;
    }
  };
});
// clang-format on

namespace plat::web {

namespace {

struct TestApi {
  // Borrowed, not owned, and null until InstallTestApi runs; the exports check before using them.
  const eng::Engine* engine = nullptr;
  const eng::LogCapture* log = nullptr;
  std::function<void(const eng::Engine&, std::ostream&)> dumpTree;
  std::string answer;  // the text the last call handed to the page
};

TestApi& Api() {
  static TestApi api;
  return api;
}

// The engine's screen is the canvas's drawing buffer; the page's points are
// CSS pixels.
double CssPerScreenPixel(const eng::Engine& engine) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvasSelector, &cssWidth, &cssHeight);
  const int pixels = engine.device().ScreenWidth();
  // With a canvas 400 CSS pixels wide and 800 drawn, the factor is 0.5, so a centre at x 300 is
  // reported as 150. It falls back to 1 while either width is zero.
  return pixels > 0 && cssWidth > 0 ? cssWidth / pixels : 1;
}

}  // namespace

void InstallTestApi(const eng::Engine& engine, const eng::LogCapture& log,
                    std::function<void(const eng::Engine&, std::ostream&)> dumpTree) {
  TestApi& api = Api();
  api.engine = &engine;
  api.log = &log;
  api.dumpTree = std::move(dumpTree);
  DefineTestApi();
}

}  // namespace plat::web

extern "C" {

// KEEPALIVE keeps the linker from dropping a function no C++ code calls, and exports it to the
// script as Module._aed360_tree.
EMSCRIPTEN_KEEPALIVE const char* aed360_tree() {
  plat::web::TestApi& api = plat::web::Api();
  std::ostringstream out;
  if (api.engine && api.dumpTree) api.dumpTree(*api.engine, out);
  api.answer = out.str();
  return api.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* aed360_log_text() {
  plat::web::TestApi& api = plat::web::Api();
  api.answer.clear();
  if (api.log)
    for (const eng::LogEntry& e : api.log->Entries()) {
      if (!api.answer.empty()) api.answer += '\n';
      api.answer += eng::LogLevelPrefix(e.level);
      api.answer += e.text;
    }
  return api.answer.c_str();
}

// "{"x": X, "y": Y}", or "" when there is no such active object on a screen canvas.
EMSCRIPTEN_KEEPALIVE const char* aed360_centre(const char* path) {
  plat::web::TestApi& api = plat::web::Api();
  api.answer.clear();
  const eng::Object* object = api.engine && path ? api.engine->Find(path) : nullptr;
  if (!object) return api.answer.c_str();
  const std::optional<eng::Vec2> centre = eng::ScreenCentreOf(*object, eng::ScreenSizeOf(*api.engine));
  if (!centre) return api.answer.c_str();
  const double css = plat::web::CssPerScreenPixel(*api.engine);
  char text[96];
  std::snprintf(text, sizeof text, "{\"x\": %.2f, \"y\": %.2f}", centre->x * css, centre->y * css);
  api.answer = text;
  return api.answer.c_str();
}

}  // extern "C"
