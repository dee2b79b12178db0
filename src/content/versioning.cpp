/*
 * Turns version-file text into name and version entries, then marks those that another list agrees
 * with. Create builds a list with the marks off and IsEqual sets them, so it has to run before
 * isCorrectVersion tells anything.
 */
#include "content/versioning.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>

#include "content/number_text.h"
#include "content/text_rows.h"

namespace aed {

ParseResult<Versioning> Versioning::Create(std::optional<std::string_view> versionFile) {
  Versioning result;
  if (!versionFile) return ParseResult<Versioning>::Ok(std::move(result));
  for (const TextLine& line : SplitLines(*versionFile)) {
    // The limit of 2 lets a row with extra commas come back as 3 pieces, so "a,1,2" is skipped
    // rather than taken for "a,1".
    const std::vector<std::string_view> pieces = SplitFields(line.text, ',', 2);
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) continue;
    const std::optional<std::int32_t> version = ParseInt32(pieces[1]);
    if (!version)
      return ParseResult<Versioning>::Fail("version file line " + std::to_string(line.number) + ": \"" +
                                               std::string(pieces[1]) + "\" is not a version number",
                                           line.number);
    result.filesVersion.push_back({std::string(pieces[0]), *version, false});
  }
  return ParseResult<Versioning>::Ok(std::move(result));
}

namespace {

struct NameAndVersion {
  std::string_view name;
  std::int32_t version;
  bool operator==(const NameAndVersion&) const = default;
};

struct NameAndVersionHash {
  std::size_t operator()(const NameAndVersion& key) const {
    return std::hash<std::string_view>()(key.name) ^ (static_cast<std::size_t>(key.version) * 0x9e3779b97f4a7c15u);
  }
};

}  // namespace

// One pass over each list: a version file under its cap may hold hundreds of
// thousands of lines, and comparing every pair would take minutes.
void Versioning::IsEqual(const Versioning& versionings) {
  // The keys view the other list's strings, so that list must stay unchanged while the set lives.
  // A name listed with two versions gives two keys, and matching either is enough.
  std::unordered_set<NameAndVersion, NameAndVersionHash> theirs;
  theirs.reserve(versionings.filesVersion.size());
  for (const FileVersion& entry : versionings.filesVersion) theirs.insert({entry.fileName, entry.version});
  for (FileVersion& mine : filesVersion)
    if (theirs.contains({mine.fileName, mine.version})) mine.isCorrectVersion = true;
}

}  // namespace aed
