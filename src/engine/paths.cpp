/*
 * Builds the set of paths for a run from two folders, without touching the disk.
 */
#include "engine/paths.h"

#include "engine/files.h"

namespace eng {

Paths PathsInDataFolder(const std::string& dataDir, const std::string& assetsDir) {
  Paths paths;
  paths.readOnlyDataPath = assetsDir;
  paths.persistentDataPath = dataDir;
  paths.prefsFile = JoinPath(dataDir, "prefs.json");
  return paths;
}

}  // namespace eng
