#pragma once
#include <string>

namespace aed {

// Lookups called on the key itself: CatalogExtensionMethods::translate("P_SLASH_START").
struct CatalogExtensionMethods {
  static std::string translate(const std::string& key);
  static std::string translate(const std::string& key, const std::string& language);
};

}  // namespace aed
