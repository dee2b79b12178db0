#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace aed {

// One catalogue entry. Built whole and never changed: a changed text is a new
// entry that replaces the old one. The value is kept as read, untrimmed.
struct CatalogKeyInfo {
  CatalogKeyInfo(std::string key_, std::string value_, int32_t rev_)
      : rev(rev_), key(std::move(key_)), value(std::move(value_)) {}

  const int32_t rev;
  const std::string key;
  const std::string value;
};

// One language: key -> entry, exact (case-sensitive) keys.
using CatalogDictionary = std::unordered_map<std::string, CatalogKeyInfo>;

// Stores `entry` under its key, replacing any earlier entry with that key.
void PutEntry(CatalogDictionary& dictionary, CatalogKeyInfo entry);

// Every loaded language in the order the back end listed it. Dictionaries are
// shared so that the current dictionary stays valid while the table is rebuilt.
class LanguageTable {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<CatalogDictionary>>;

  // Replaces the dictionary of `language`, keeping its place; new languages go last.
  void Set(const std::string& language, CatalogDictionary dictionary);
  std::shared_ptr<CatalogDictionary> Find(const std::string& language) const;
  bool Contains(const std::string& language) const { return Find(language) != nullptr; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace aed
