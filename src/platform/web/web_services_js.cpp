/*
 * Moves a string from the page's script into C++ through one shared slot, so each text must be
 * taken before another browser call overwrites it.
 */
#include "platform/web/web_services_js.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, WebCopyScratchText, (char* out, int size), {
  stringToUTF8(Module.aed360Scratch || "", out, size);
  Module.aed360Scratch = null;
});
// clang-format on

namespace plat::web {

std::optional<std::string> TakeScratchText(int length) {
  if (length < 0) return std::nullopt;
  // One byte extra for the zero stringToUTF8 writes: length 5 needs 6, and the resize below drops
  // it.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  WebCopyScratchText(text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace plat::web
