#include "catalog/catalog_manager.h"

namespace aed {

CatalogManager* CatalogManager::Instance() { return nullptr; }
std::string CatalogManager::gs(const std::string& key) { return key; }
std::string CatalogManager::gs(const std::string& key, const std::string&) { return key; }
bool CatalogManager::CheckKey(const std::string&) { return false; }
const std::string& CatalogManager::currentLanguage() {
  static const std::string none;
  return none;
}
const CatalogDictionary* CatalogManager::currentDictionary() { return nullptr; }
const LanguageTable& CatalogManager::dictionaries() {
  static const LanguageTable none;
  return none;
}
void CatalogManager::ResetClassState() {}
std::vector<std::string> CatalogManager::GetLanguages() const { return {}; }
void CatalogManager::SetLanguage(const std::string&) {}
bool CatalogManager::haveCatalogs() const { return false; }
void CatalogManager::createDefaultEmptyCatalog() {}
int32_t CatalogManager::InsertOrModifyKEY(const std::string&, const std::string&, const std::string&) {
  return 0;
}
int32_t CatalogManager::AddKey(const std::string&, const std::string&) { return 0; }
void CatalogManager::LoadCatalogs() {}
bool CatalogManager::SaveCatalogs() { return true; }
void CatalogManager::Awake() {}

}  // namespace aed
