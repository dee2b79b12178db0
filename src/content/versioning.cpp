/*
 * Parses version lists and compares two of them. Create fills the entries unmarked; IsEqual,
 * called on one list with the other, then marks the matches.
 */
#include "content/versioning.h"

#include <string>

#include "content/number_text.h"
#include "content/text_rows.h"

namespace aed {

ParseResult<Versioning> Versioning::Create(std::optional<std::string_view> versionFile) {
  Versioning result;
  if (!versionFile) return ParseResult<Versioning>::Ok(std::move(result));
  for (const TextLine& line : SplitLines(*versionFile)) {
    // Up to three pieces come back, so "a,1,x" is seen as too long and skipped.
    const std::vector<std::string_view> pieces = SplitFields(line.text, ',', 2);
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) continue;
    // White space around the number is accepted, but the name is kept exactly as written and must
    // match so in IsEqual.
    const std::optional<std::int32_t> version = ParseInt32(pieces[1]);
    if (!version)
      return ParseResult<Versioning>::Fail("version file line " + std::to_string(line.number) + ": \"" +
                                           std::string(pieces[1]) + "\" is not a version number",
                                           line.number);
    result.filesVersion.push_back({std::string(pieces[0]), *version, false});
  }
  return ParseResult<Versioning>::Ok(std::move(result));
}

// If the other list repeats a name, one entry with the right version is enough.
void Versioning::IsEqual(const Versioning& versionings) {
  for (FileVersion& mine : filesVersion)
    for (const FileVersion& theirs : versionings.filesVersion)
      if (theirs.fileName == mine.fileName && theirs.version == mine.version) mine.isCorrectVersion = true;
}

}  // namespace aed
