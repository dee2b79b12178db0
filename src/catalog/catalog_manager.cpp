/*
 * Keeps the loaded languages and answers key lookups from static state shared by every manager.
 * LoadCatalogs fills the table from the back end, then SetLanguage picks the dictionary that
 * lookups without a language use; Awake runs them in that order. Lookups that name a language
 * search the table instead. Edits change the shared dictionaries in memory, and the save methods
 * pass them to the back end.
 */
#include "catalog/catalog_manager.h"

#include "catalog/white_space.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace aed {
namespace {

struct ClassState {
  std::string currentLanguage;
  std::shared_ptr<CatalogDictionary> currentDictionary;
  // The language whose dictionary is current: it can lag behind currentLanguage
  // when a SetLanguage names a language that is not loaded.
  std::string currentDictionaryLanguage;
  LanguageTable dictionaries;
  eng::Ref<CatalogManager> instance;
};

// The function-local static is built on first use, so a call made while other static objects are
// being initialised already finds it ready.
ClassState& State() {
  static ClassState state;
  return state;
}

// A missing dictionary and a missing key both give back the key. An entry whose value is empty
// still counts as found and gives empty text.
std::string Lookup(const CatalogDictionary* dictionary, const std::string& key) {
  if (dictionary) {
    auto it = dictionary->find(key);
    if (it != dictionary->end()) return std::string(TrimWhiteSpace(it->second.value));
  }
  return key;
}

bool IsLive(const CatalogManager* c) { return c && !c->IsPendingDestroy(); }

// Searches depth first, an object's own components before its children. An inactive object ends
// the search of its whole subtree.
CatalogManager* FindActive(const eng::Object& object) {
  if (!object.activeInHierarchy()) return nullptr;
  for (CatalogManager* c : object.GetComponents<CatalogManager>())
    if (IsLive(c) && c->enabled()) return c;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (CatalogManager* c = FindActive(*object.Child(i))) return c;
  return nullptr;
}

}  // namespace

CatalogManager* CatalogManager::Instance() {
  ClassState& s = State();
  // A live cached instance is returned without a new search; whether it is enabled and active is
  // tested only while searching.
  if (IsLive(s.instance.get())) return s.instance.get();
  // Without this, a manager about to be destroyed could still be returned when the search finds no
  // other.
  s.instance.reset();
  if (!eng::Engine::HasCurrent()) return nullptr;
  const eng::Engine& engine = eng::Engine::Current();
  for (size_t i = 0; i < engine.RootCount(); ++i)
    if (CatalogManager* c = FindActive(*engine.Root(i))) {
      s.instance = c;
      break;
    }
  return s.instance.get();
}

std::string CatalogManager::gs(const std::string& key) { return Lookup(State().currentDictionary.get(), key); }

// A language that is not loaded gives a null dictionary, so the key comes back. The temporary
// shared pointer keeps the dictionary alive until Lookup has copied the text.
std::string CatalogManager::gs(const std::string& key, const std::string& language) {
  return Lookup(State().dictionaries.Find(language).get(), key);
}

bool CatalogManager::CheckKey(const std::string& key) {
  const auto& dictionary = State().currentDictionary;
  return dictionary && dictionary->contains(key);
}

const std::string& CatalogManager::currentLanguage() { return State().currentLanguage; }
// The pointer does not own the dictionary: a reload or a reset can free it, so callers should not
// keep it.
const CatalogDictionary* CatalogManager::currentDictionary() { return State().currentDictionary.get(); }
const LanguageTable& CatalogManager::dictionaries() { return State().dictionaries; }

void CatalogManager::ResetClassState() { State() = ClassState{}; }

std::vector<std::string> CatalogManager::GetLanguages() const {
  std::vector<std::string> names;
  for (const auto& [name, dictionary] : State().dictionaries.entries()) names.push_back(name);
  return names;
}

// An unknown name still becomes the current language but leaves the dictionary alone: after "en",
// setting an unloaded "xx" makes currentLanguage() return "xx" while gs(key) goes on giving the
// "en" texts.
void CatalogManager::SetLanguage(const std::string& _language) {
  ClassState& s = State();
  s.currentLanguage = _language;
  if (auto dictionary = s.dictionaries.Find(_language)) {
    s.currentDictionary = std::move(dictionary);
    s.currentDictionaryLanguage = _language;
  } else {
    eng::Log::Warn("Can't find language " + _language);
  }
}

bool CatalogManager::haveCatalogs() const {
  if (!State().dictionaries.empty()) return true;
  return defaultCatalogBackend && defaultCatalogBackend->haveCatalogs();
}

// A default language that is already loaded is not emptied; its present entries are what gets
// saved.
bool CatalogManager::createDefaultEmptyCatalog() {
  if (!defaultCatalogBackend) {
    eng::Log::Error("CM: no catalogue back end");
    return false;
  }
  LanguageTable& table = State().dictionaries;
  if (!table.Contains(defaultLanguage)) table.Set(defaultLanguage, {});
  return defaultCatalogBackend->saveLanguage(defaultLanguage, *table.Find(defaultLanguage));
}

// Returns 1 whenever the language is loaded, even if the text was the same and nothing changed,
// and 0 when it is not.
int32_t CatalogManager::InsertOrModifyKEY(const std::string& _key, const std::string& _value,
                                          const std::string& _language) {
  auto dictionary = State().dictionaries.Find(_language);
  if (!dictionary) return 0;
  auto it = dictionary->find(_key);
  // An unchanged text keeps its revision.
  if (it == dictionary->end() || it->second.value != _value)
    PutEntry(*dictionary, keyInfo(_key, _value, activeRevision));
  return 1;
}

// Existing texts are left alone, and the result counts the languages that gained the key: with two
// loaded and one already holding it, that is 1.
int32_t CatalogManager::AddKey(const std::string& _key, const std::string& _value) {
  int32_t added = 0;
  for (const auto& [name, dictionary] : State().dictionaries.entries()) {
    if (dictionary->contains(_key)) continue;
    PutEntry(*dictionary, keyInfo(_key, _value, activeRevision));
    ++added;
  }
  return added;
}

void CatalogManager::LoadCatalogs() {
  if (!defaultCatalogBackend) {
    // Keeping the table beats emptying it: lookups go on with what was loaded.
    eng::Log::Error("CM: no catalogue back end");
    return;
  }
  // The table is built aside, so lookups use the old one until the back end has finished. A
  // language that fails to load is left out.
  LanguageTable table;
  for (const std::string& name : defaultCatalogBackend->getLanguages())
    if (auto dictionary = defaultCatalogBackend->loadLanguage(name)) table.Set(name, std::move(*dictionary));

  ClassState& s = State();
  // The current dictionary survives this because currentDictionary shares ownership. If its
  // language is not in the new table, lookups without a language keep the old texts.
  s.dictionaries = std::move(table);
  // Single-key lookups follow the reloaded texts of the language they showed.
  if (auto reloaded = s.dictionaries.Find(s.currentDictionaryLanguage)) s.currentDictionary = std::move(reloaded);
}

bool CatalogManager::SaveCatalogs() {
  if (!defaultCatalogBackend) {
    eng::Log::Error("CM: no catalogue back end");
    return false;
  }
  // The save call stands before the && below, so one failure does not stop the remaining languages
  // from being written.
  bool all = true;
  for (const auto& [name, dictionary] : State().dictionaries.entries())
    all = defaultCatalogBackend->saveLanguage(name, *dictionary) && all;
  return all;
}

void CatalogManager::Awake() {
  LoadCatalogs();
  // A manager created in a later scene keeps the language the user chose.
  const std::string& chosen = State().currentLanguage;
  // Loading has to come first, since SetLanguage only finds languages that are in the table.
  SetLanguage(chosen.empty() ? defaultLanguage : chosen);
}

}  // namespace aed
