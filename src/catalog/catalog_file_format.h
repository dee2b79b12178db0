#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog_entry.h"

namespace aed {

// The markers of a catalogue text file (editable on the back end).
struct CatalogFileMarks {
  std::string_view startKey;  // opens an entry: "<startKey> KEY [REV]"
  std::string_view comment;   // a line starting with it is ignored
  std::string_view header;    // first line of every written file
};

// Parses a catalogue text. A byte-order mark is skipped; lines end at "\n",
// "\r\n" or "\r". Faults (a revision that is no whole number, a key line with
// no key, text outside any entry, a repeated key) are logged naming `source`
// and the line, and reading goes on with the rest.
CatalogDictionary ReadCatalogText(std::string_view text, const CatalogFileMarks& marks, std::string_view source);

// The file form of `dictionary`: the header, then the entries in ascending
// byte order of their keys. std::nullopt (with *error saying why) when an
// entry would not read back as it is: a key that is empty or holds white
// space, or a value line that starts with a marker.
std::optional<std::string> WriteCatalogText(const CatalogDictionary& dictionary, const CatalogFileMarks& marks,
                                            std::string* error = nullptr);

}  // namespace aed
