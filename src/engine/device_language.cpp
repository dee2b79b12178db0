/*
 * Reduces a POSIX locale name to its lower-case language code, with "en" as the fallback.
 */
#include <cstdlib>

#include "engine/device.h"

namespace eng {

std::string LanguageFromLocale(const std::string& locale) {
  // language[_territory][.codeset][@modifier]
  const std::string code = locale.substr(0, locale.find_first_of("_.@"));
  // "C" has one letter and "POSIX" five, so both end here.
  if (code.size() < 2 || code.size() > 3) return "en";
  std::string lower;
  for (char c : code) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return "en";
    lower += c;
  }
  return lower;
}

std::string LanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset, but LC_ALL=C ends the search.
    if (value && *value) return LanguageFromLocale(value);
  }
  return "en";
}

}  // namespace eng
