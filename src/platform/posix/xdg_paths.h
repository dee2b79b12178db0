#pragma once
#include <optional>
#include <string>

#include "engine/paths.h"

namespace plat {

// With a data folder everything private lives in it (eng::PathsInDataFolder);
// otherwise the XDG base folders are used ($XDG_DATA_HOME, $XDG_CONFIG_HOME,
// falling back to $HOME). An empty dataDir counts as none.
eng::Paths ResolvePaths(const std::optional<std::string>& dataDir, const std::string& assetsDir);

}  // namespace plat
