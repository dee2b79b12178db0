#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_backend.h"
#include "catalog/catalog_entry.h"
#include "catalog/text_resource.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// Per-language dictionaries of text keys and the lookups the whole application
// uses. The loaded table and the current language are class-wide: they outlive
// every manager instance and every scene.
class CatalogManager : public eng::Component {
 public:
  using keyInfo = CatalogKeyInfo;

  CatalogManager() = default;
  // Outside a scene build a component wakes as soon as it is added, so the
  // back end has to come with it.
  explicit CatalogManager(ICatalogBackend* backend) : defaultCatalogBackend(backend) {}

  std::string defaultLanguage = "en";
  int32_t activeRevision = 0;
  eng::Ref<ICatalogBackend> defaultCatalogBackend;
  std::vector<TextResource> languageFiles;  // kept for the scene data; not read

  // The live, active instance or nullptr; a destroyed one counts as absent.
  static CatalogManager* Instance();

  // Trimmed text of `key` in the current language; the key itself when missing.
  static std::string gs(const std::string& key);
  // Trimmed text of `key` in `language`; the key itself when missing.
  static std::string gs(const std::string& key, const std::string& language);
  static bool CheckKey(const std::string& key);

  // Class-wide state, read-only.
  static const std::string& currentLanguage();
  static const CatalogDictionary* currentDictionary();
  static const LanguageTable& dictionaries();
  // Forgets the table, the current language and the cached instance (a fresh run).
  static void ResetClassState();

  std::vector<std::string> GetLanguages() const;
  void SetLanguage(const std::string& _language);
  bool haveCatalogs() const;
  // False when there is no back end or it could not write.
  bool createDefaultEmptyCatalog();
  int32_t InsertOrModifyKEY(const std::string& _key, const std::string& _value, const std::string& _language);
  int32_t AddKey(const std::string& _key, const std::string& _value);
  void LoadCatalogs();
  // False when a language could not be written (each failure is logged).
  bool SaveCatalogs();

  void Awake() override;
};

}  // namespace aed
