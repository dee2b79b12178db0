/*
 * Finds a language's name by reading one shared key from that language's own catalogue.
 */
#include "catalog/language_name.h"

#include "catalog/catalog_manager.h"

namespace aed {

std::string LanguageName(LanguageT language) { return CatalogManager::gs(kLanguageNameKey, ToString(language)); }

std::string LabelWithValue(const std::string& label, const std::string& value) { return label + ": " + value; }

}  // namespace aed
