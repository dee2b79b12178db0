#pragma once
#include <optional>
#include <string>
#include <vector>

#include "args.h"
#include "catalog/catalog_entry.h"

namespace tool {

// One mistake of the content, where an author finds it.
struct Problem {
  std::string file;
  int line = 0;  // 0 when no line applies
  std::string text;
};
using Problems = std::vector<Problem>;

// "FILE:LINE: text", or "FILE: text" without a line.
std::string ProblemLine(const Problem& problem);

// A language's catalogue, as the application loads it.
struct Catalogue {
  std::string language;
  std::string path;
  aed::CatalogDictionary keys;
};

// The bookmark file at `path`, read as the application reads it: rows it
// skips, a number that fails the whole file, keys no catalogue holds, times
// past `videoSeconds` (when known) or before the row above.
void CheckBookmarkFile(const std::string& path, std::optional<double> videoSeconds,
                       const std::vector<Catalogue>& catalogues, Problems* problems);

// The point-of-interest file: skipped rows, numbers that do not read, windows
// outside the video, empty, or overlapping another.
void CheckPoiFile(const std::string& path, std::optional<double> videoSeconds, Problems* problems);

// validate DIR [--config FILE]: 0 clean, 1 problems, 2 DIR or the configuration unreadable.
int RunValidate(const Args& args);

}  // namespace tool
