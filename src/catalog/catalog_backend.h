#pragma once
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "engine/component.h"

namespace aed {

// Where the catalogue's languages are stored. The base stores nothing.
class ICatalogBackend : public eng::Component {
 public:
  virtual std::vector<std::string> getLanguages() { return {}; }
  // std::nullopt when the language could not be read (the reason is logged).
  virtual std::optional<CatalogDictionary> loadLanguage(const std::string& _language);
  // False when nothing was written (the reason is logged).
  virtual bool saveLanguage(const std::string& _language, const CatalogDictionary& _keys);
  virtual bool haveCatalogs() { return false; }
  virtual void initializeCatalog() {}
};

}  // namespace aed
