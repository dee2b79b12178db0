#include "catalog/catalog.h"

#include "catalog/catalog_manager.h"

namespace aed {

std::function<std::string()> Catalog::currentLanguageSource;

std::string Catalog::GetString(const std::string& key, const std::string&) {
  const std::string language = currentLanguageSource ? currentLanguageSource() : CatalogManager::currentLanguage();
  // The text goes through the platform's text encoding, which here is UTF-8:
  // the round trip leaves it as it is.
  return CatalogManager::gs(key, language);
}

}  // namespace aed
