#pragma once
#include <string>

namespace aed {

// The read-only data the application ships with: the assets (catalogues,
// sounds, images) and the default configuration.
struct DataFolders {
  std::string assets;
  std::string configFile;
};

// An installed program finds them beside itself, in `installedData` relative
// to its own folder (bin/../share/aed360). A program of the build folder,
// which has no such folder, uses the source tree's. Anywhere else the
// installed places are named anyway, so that what is missing is reported
// where it belongs. An unknown program folder (empty) stands for the
// installation prefix the program was built for.
DataFolders FindDataFolders(const std::string& programFolder);

// FindDataFolders for the running program.
DataFolders InstalledDataFolders();

}  // namespace aed
