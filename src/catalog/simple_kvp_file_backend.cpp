/*
 * Lists, reads and writes one catalogue text per language. When catalogFiles has entries, both
 * listing and loading use them and leave the disk alone; saving goes to the disk in either case,
 * so loads keep returning the resource text after a save. Parsing and formatting are left to
 * ReadCatalogText and WriteCatalogText, which get this object's markers, so files must be read
 * with the markers they were written with.
 */
#include "catalog/simple_kvp_file_backend.h"

#include "catalog/catalog_file_format.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace aed {
namespace {

constexpr std::string_view kExtension = ".txt";

// A language name becomes a file name: it must not reach outside the folder.
bool IsSafeLanguageName(const std::string& name) {
  // A slash would let a name such as "../x" lead to another folder, and a zero character would end
  // the path early wherever it is handled as a C string.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string SimpleKVPFileBackend::CatalogFolder() const {
  return eng::JoinPath(engine().readOnlyDataPath, cataloguesFilesPath);
}

std::string SimpleKVPFileBackend::CatalogFilePath(const std::string& language) const {
  return eng::JoinPath(CatalogFolder(), language + std::string(kExtension));
}

std::vector<std::string> SimpleKVPFileBackend::getLanguages() {
  if (!catalogFiles.empty()) return getLanguagesFromTextResources();
  return getLanguagesFromDisk();
}

bool SimpleKVPFileBackend::haveCatalogs() { return !getLanguages().empty(); }

std::vector<std::string> SimpleKVPFileBackend::getLanguagesFromTextResources() const {
  std::vector<std::string> names;
  names.reserve(catalogFiles.size());
  for (const TextResource& r : catalogFiles) names.push_back(r.name);
  return names;
}

std::vector<std::string> SimpleKVPFileBackend::getLanguagesFromDisk() const {
  // A missing data folder gives an empty list without a log entry; only a missing catalogue folder
  // inside it is reported.
  if (!eng::DirectoryExists(engine().readOnlyDataPath)) return {};
  const std::string folder = CatalogFolder();
  if (!eng::DirectoryExists(folder)) {
    eng::Log::Error("CM: catalogue folder not found: " + folder);
    return {};
  }
  std::vector<std::string> names;
  for (const std::string& file : eng::ListFiles(folder)) {
    std::string_view name(file);
    // The size must exceed the extension's, so a file called just ".txt" gives no empty language
    // name. "en.txt" has 6 characters, loses 4 and is listed as "en".
    if (name.size() > kExtension.size() && name.ends_with(kExtension))
      names.emplace_back(name.substr(0, name.size() - kExtension.size()));
  }
  return names;
}

std::optional<std::string> SimpleKVPFileBackend::loadCatalogFileFromTextResource(const std::string& _language) const {
  // Names are compared exactly, and the first of several resources with the same name wins.
  for (const TextResource& r : catalogFiles)
    if (r.name == _language) return r.text;
  return std::nullopt;
}

std::optional<std::string> SimpleKVPFileBackend::loadCatalogFileFromDisk(const std::string& _language) const {
  if (!IsSafeLanguageName(_language)) return std::nullopt;
  return eng::ReadTextFile(CatalogFilePath(_language));
}

std::optional<CatalogDictionary> SimpleKVPFileBackend::loadLanguage(const std::string& _language) {
  // The marks are views of this object's strings, so they must not be kept beyond the call or used
  // after those strings change.
  const CatalogFileMarks marks{dictionaryStartKEY, dictionaryComment, catalogueFileHeader};
  if (!catalogFiles.empty()) {
    std::optional<std::string> text = loadCatalogFileFromTextResource(_language);
    if (!text) {
      eng::Log::Error("CM: catalogue file not found");
      return CatalogDictionary{};
    }
    return ReadCatalogText(*text, marks, _language);
  }
  std::optional<std::string> text = loadCatalogFileFromDisk(_language);
  if (!text) {
    eng::Log::Error("CM: cannot read the catalogue file " + CatalogFilePath(_language));
    return std::nullopt;
  }
  return ReadCatalogText(*text, marks, cataloguesFilesPath + "/" + _language + std::string(kExtension));
}

bool SimpleKVPFileBackend::saveLanguage(const std::string& _language, const CatalogDictionary& _keys) {
  const std::string path = CatalogFilePath(_language);
  auto fail = [&](const std::string& why) {
    eng::Log::Error("CM: cannot save the catalogue file " + path + ": " + why);
    return false;
  };
  // Checked before any disk access; until here the path is only text, used for the message.
  if (!IsSafeLanguageName(_language)) return fail("\"" + _language + "\" is not a language name");
  // The folder belongs to the installation; saving never creates it.
  if (!eng::DirectoryExists(CatalogFolder())) return fail("the folder does not exist");
  std::string error;
  // The whole text is built before the file is touched, so an entry that cannot be written leaves
  // the existing file as it was.
  std::optional<std::string> text =
      WriteCatalogText(_keys, {dictionaryStartKEY, dictionaryComment, catalogueFileHeader}, &error);
  if (!text) return fail(error);
  if (!eng::WriteTextFileAtomic(path, *text, &error)) return fail(error);
  return true;
}

}  // namespace aed
