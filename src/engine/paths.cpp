#include "engine/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/files.h"

namespace eng {
namespace {

constexpr const char* kAppFolder = "aed360";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

// The base-folder rules ignore unset, empty and relative values.
std::string XdgFolder(const char* variable, const char* homeRelativeFallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  return JoinPath(HomeFolder(), homeRelativeFallback);
}

}  // namespace

Paths ResolvePaths(const std::optional<std::string>& dataDir, const std::string& assetsDir) {
  Paths paths;
  paths.readOnlyDataPath = assetsDir;
  if (dataDir && !dataDir->empty()) {
    paths.persistentDataPath = *dataDir;
    paths.prefsFile = JoinPath(*dataDir, "prefs.json");
    return paths;
  }
  paths.persistentDataPath = JoinPath(XdgFolder("XDG_DATA_HOME", ".local/share"), kAppFolder);
  paths.prefsFile =
      JoinPath(JoinPath(XdgFolder("XDG_CONFIG_HOME", ".config"), kAppFolder), "prefs.json");
  return paths;
}

}  // namespace eng
