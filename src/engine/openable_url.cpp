/*
 * Accepts a URL only if it begins with one of three schemes, in either letter case, and holds no
 * ASCII control characters.
 */
#include <string>

#include "engine/device.h"

namespace eng {
namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "mailto:"))
    return false;
  // Unsigned, so bytes of 0x80 and above are not negative and pass.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace eng
