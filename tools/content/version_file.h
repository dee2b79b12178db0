#pragma once
#include <string>
#include <vector>

namespace tool {

struct VersionLine {
  std::string name;
  long version = 0;
};

// "name,version" lines; other lines are skipped.
std::vector<VersionLine> ParseVersionText(const std::string& text);
std::string VersionText(const std::vector<VersionLine>& lines);

// Brings DIR/version.txt up to date with the files a client stores: the files
// directly in DIR and the archives in DIR/android/ (listed by their own name,
// as they are stored). A new file gets version 1; a file changed since
// version.txt was written, or named in `bump`, goes up by one; files no longer
// there are dropped. Written atomically.
bool UpdateVersionFile(const std::string& dir, const std::vector<std::string>& bump, std::string* error);

}  // namespace tool
