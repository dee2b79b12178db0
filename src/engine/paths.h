#pragma once
#include <string>

namespace eng {

// Where a run keeps its files; the platform decides the default folders.
struct Paths {
  std::string persistentDataPath;  // downloaded content and other private data
  std::string readOnlyDataPath;    // the installed assets
  std::string prefsFile;
};

// Everything private inside one folder: the data there, the preferences in
// dataDir/prefs.json.
Paths PathsInDataFolder(const std::string& dataDir, const std::string& assetsDir);

}  // namespace eng
