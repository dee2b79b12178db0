#pragma once
#include <array>
#include <string>

namespace aed {

// The read-only data the application ships with: the assets (catalogues,
// sounds, images) and the default configuration.
struct DataFolders {
  std::string assets;
  std::string configFile;
};

// The lock file of the persistent data folder, held by the one instance that
// runs on it.
inline constexpr const char* kInstanceLockName = "aed360.lock";
// What the application keeps of its own in the persistent data folder: the
// storage folder of the videos must be none of them.
inline constexpr std::array<const char*, 3> kApplicationsOwnNames = {"records", "prefs.json", kInstanceLockName};

// An installed program finds them beside itself, in `installedData` relative
// to its own folder (bin/../share/aed360). A program of the build folder,
// which has no such folder, uses the source tree's. Anywhere else the
// installed places are named anyway, so that what is missing is reported
// where it belongs. An unknown program folder (empty) stands for the
// installation prefix the program was built for.
DataFolders FindDataFolders(const std::string& programFolder);

// FindDataFolders for the running program.
DataFolders InstalledDataFolders();

// The configuration installed with the application.
std::string DefaultConfigPath();

// Empty when the storage folder `storageName` of the existing data folder
// `dataFolder`, links followed, is a folder inside it and not the data folder
// itself; otherwise one line saying where it leads.
std::string CheckStorageFolder(const std::string& dataFolder, const std::string& storageName);

}  // namespace aed
