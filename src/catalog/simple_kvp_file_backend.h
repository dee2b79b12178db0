#pragma once
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_backend.h"
#include "catalog/text_resource.h"

namespace aed {

// Catalogue files, one per language: the text resources in `catalogFiles` when
// there are any, otherwise "<read-only data>/<cataloguesFilesPath>/<language>.txt".
// Saving always writes the plain file, atomically.
class SimpleKVPFileBackend : public ICatalogBackend {
 public:
  std::string cataloguesFilesPath = "Languages";
  std::string dictionaryStartKEY = "#!!";
  std::string dictionaryComment = "##";
  std::string catalogueFileHeader = "## Catalogue language file ##";
  std::vector<TextResource> catalogFiles;

  std::vector<std::string> getLanguages() override;
  std::optional<CatalogDictionary> loadLanguage(const std::string& _language) override;
  bool saveLanguage(const std::string& _language, const CatalogDictionary& _keys) override;
  bool haveCatalogs() override;
  void initializeCatalog() override {}

  // "<read-only data>/<cataloguesFilesPath>/<language>.txt"
  std::string CatalogFilePath(const std::string& language) const;

 protected:
  std::vector<std::string> getLanguagesFromTextResources() const;
  std::vector<std::string> getLanguagesFromDisk() const;
  std::optional<std::string> loadCatalogFileFromTextResource(const std::string& _language) const;
  std::optional<std::string> loadCatalogFileFromDisk(const std::string& _language) const;
  void checkAndCreateCatalogDir() {}

 private:
  std::string CatalogFolder() const;
};

}  // namespace aed
