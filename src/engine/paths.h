#pragma once
#include <optional>
#include <string>

namespace eng {

struct Paths {
  std::string persistentDataPath;  // downloaded content and other private data
  std::string readOnlyDataPath;    // the installed assets
  std::string prefsFile;
};

// With a data folder everything private lives in it; otherwise the XDG base
// folders are used ($XDG_DATA_HOME, $XDG_CONFIG_HOME, falling back to $HOME).
// An empty dataDir counts as none.
Paths ResolvePaths(const std::optional<std::string>& dataDir, const std::string& assetsDir);

}  // namespace eng
