/*
 * Default back end behaviour: loading succeeds with an empty dictionary and saving reports
 * success.
 */
#include "catalog/catalog_backend.h"

namespace aed {

std::optional<CatalogDictionary> ICatalogBackend::loadLanguage(const std::string&) { return CatalogDictionary{}; }

bool ICatalogBackend::saveLanguage(const std::string&, const CatalogDictionary&) { return true; }

}  // namespace aed
