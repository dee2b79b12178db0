// Catalogue files: whatever is read, writing it and reading the written text
// gives the same entries back.
#include "catalog/catalog_file_format.h"
#include "fuzz_support.h"

namespace {

const aed::CatalogFileMarks kMarks{"#!!", "##", "## Catalogue language file ##"};

// Equal sizes plus every key of a found in b mean the key sets match, so one pass over a is
// enough.
bool Same(const aed::CatalogDictionary& a, const aed::CatalogDictionary& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, entry] : a) {
    auto it = b.find(key);
    if (it == b.end() || it->second.value != entry.value || it->second.rev != entry.rev || it->second.key != entry.key)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const aed::CatalogDictionary read = aed::ReadCatalogText(fuzzsupport::Text(data, size), kMarks, "fuzz");
  // The map key and the key stored in its entry must agree, since each entry carries its own copy.
  for (const auto& [key, entry] : read) FUZZ_CHECK(key == entry.key);
  std::string error;
  const std::optional<std::string> written = aed::WriteCatalogText(read, kMarks, &error);
  // The writer may refuse a dictionary, but only with a reason; the round trip is then skipped.
  if (!written) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(Same(aed::ReadCatalogText(*written, kMarks, "fuzz written"), read));
  return 0;
}
