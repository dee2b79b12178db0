#pragma once
#include <functional>
#include <string>

namespace aed {

struct Catalog {
  // Text of `key` in the application's current language. `language` is not
  // consulted: its callers pass that same language.
  static std::string GetString(const std::string& key, const std::string& language);

  // Names the application's current language ("it", "en"); the application
  // manager sets it. Unset, the catalogue's own current language is used.
  static std::function<std::string()> currentLanguageSource;
};

}  // namespace aed
