#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "content/file_version.h"
#include "content/parse_result.h"

namespace aed {

// A parsed version file: lines "name,version". Lines that are not exactly two
// non-empty pieces are ignored; a version that is not an integer makes the
// whole file unreadable.
class Versioning {
 public:
  std::vector<FileVersion> filesVersion;

  Versioning() = default;
  // An absent text gives an empty list.
  static ParseResult<Versioning> Create(std::optional<std::string_view> versionFile);

  // Marks every entry that `versionings` lists with the same name (ordinal)
  // and the same version. Never clears a mark; the other list is not changed.
  void IsEqual(const Versioning& versionings);
};

}  // namespace aed
