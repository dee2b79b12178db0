#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tool {

struct VersionLine {
  std::string name;
  std::int32_t version = 0;  // what the application reads
};

// "name,version" lines, read by the application's rules: other lines are
// skipped, a version that is not a 32-bit whole number is an error.
std::optional<std::vector<VersionLine>> ParseVersionText(const std::string& text, std::string* error);
std::string VersionText(const std::vector<VersionLine>& lines);

// The files a client stores from DIR, by the names version.txt lists them
// under: the files directly in DIR and the archives in DIR/android/.
std::vector<std::string> VersionedFiles(const std::string& dir);

// Brings DIR/version.txt up to date with the files a client stores: the files
// directly in DIR and the archives in DIR/android/ (listed by their own name,
// as they are stored). A new file gets version 1; a file changed since
// version.txt was written, or named in `bump`, goes up by one; files no longer
// there are dropped. Written atomically. Refused, with nothing written, when
// the old file does not read or a version would pass what the application reads.
bool UpdateVersionFile(const std::string& dir, const std::vector<std::string>& bump, std::string* error);

}  // namespace tool
