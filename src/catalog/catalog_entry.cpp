/*
 * Replaces entries in a dictionary and keeps languages in an insertion-ordered table that is
 * searched linearly.
 */
#include "catalog/catalog_entry.h"

namespace aed {

void PutEntry(CatalogDictionary& dictionary, CatalogKeyInfo entry) {
  // Entries are immutable, so replacing means erasing and inserting anew.
  dictionary.erase(entry.key);
  // The map needs its own copy of the key, because the entry keeps one too.
  std::string key = entry.key;
  dictionary.emplace(std::move(key), std::move(entry));
}

void LanguageTable::Set(const std::string& language, CatalogDictionary dictionary) {
  auto shared = std::make_shared<CatalogDictionary>(std::move(dictionary));
  for (auto& [name, dict] : entries_)
    if (name == language) {
      // Only the pointer is replaced, so whoever holds the old dictionary keeps it unchanged.
      dict = std::move(shared);
      return;
    }
  entries_.emplace_back(language, std::move(shared));
}

std::shared_ptr<CatalogDictionary> LanguageTable::Find(const std::string& language) const {
  for (const auto& [name, dict] : entries_)
    if (name == language) return dict;
  return nullptr;
}

}  // namespace aed
