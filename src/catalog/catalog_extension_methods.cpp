/*
 * Forwards key lookups to CatalogManager, either in the current dictionary or in that of a named
 * language.
 */
#include "catalog/catalog_extension_methods.h"

#include "catalog/catalog_manager.h"

namespace aed {

std::string CatalogExtensionMethods::translate(const std::string& key) { return CatalogManager::gs(key); }

std::string CatalogExtensionMethods::translate(const std::string& key, const std::string& language) {
  return CatalogManager::gs(key, language);
}

}  // namespace aed
