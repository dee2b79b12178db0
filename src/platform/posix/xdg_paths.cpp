/*
 * Chooses where private data and preferences live: in one given folder, or in the program's own
 * subfolders of the XDG data and configuration folders.
 */
#include "platform/posix/xdg_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/files.h"

namespace plat {
namespace {

constexpr const char* kAppFolder = "aed360";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the user database comes next and the current directory last.
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

// The base-folder rules ignore unset, empty and relative values.
std::string XdgFolder(const char* variable, const char* homeRelativeFallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  return eng::JoinPath(HomeFolder(), homeRelativeFallback);
}

}  // namespace

eng::Paths ResolvePaths(const std::optional<std::string>& dataDir, const std::string& assetsDir) {
  if (dataDir && !dataDir->empty()) return eng::PathsInDataFolder(*dataDir, assetsDir);
  eng::Paths paths;
  paths.readOnlyDataPath = assetsDir;
  paths.persistentDataPath = eng::JoinPath(XdgFolder("XDG_DATA_HOME", ".local/share"), kAppFolder);
  // With neither variable set and HOME=/home/u, this is /home/u/.config/aed360/prefs.json, and the
  // data folder is /home/u/.local/share/aed360.
  paths.prefsFile = eng::JoinPath(eng::JoinPath(XdgFolder("XDG_CONFIG_HOME", ".config"), kAppFolder), "prefs.json");
  return paths;
}

}  // namespace plat
