/*
 * Locates the shipped assets and the default configuration from the program's own folder, and
 * checks where the videos' storage folder really leads. The first choice works on path names plus
 * one look at the disk; the second resolves links. Both rest on IsInside.
 */
#include "app/data_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/files.h"
#include "platform/posix/program_folder.h"

namespace aed {
namespace {

constexpr const char* kConfigName = "aed360.json";

// Compares component by component, so "/data2" is not inside "/data", as a text prefix would have
// it. A folder counts as inside itself. Names alone are compared, so callers normalise or resolve
// both paths first.
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& root) {
  auto [rootEnd, folderAt] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
  return rootEnd == root.end();
}

}  // namespace

DataFolders FindDataFolders(const std::string& programFolder) {
  namespace fs = std::filesystem;
  // Without the program's own folder, the prefix it was built for; never the
  // current folder.
  if (programFolder.empty()) return {AED360_INSTALL_DATA_DIR, eng::JoinPath(AED360_INSTALL_DATA_DIR, kConfigName)};
  const fs::path installed = (fs::path(programFolder) / AED360_INSTALLED_DATA).lexically_normal();
  std::error_code ec;
  // With the error code this does not throw; a place that cannot be examined counts as not
  // installed.
  const bool isInstalled = fs::is_regular_file(installed / kConfigName, ec);
  if (!isInstalled &&
      IsInside(fs::path(programFolder).lexically_normal(), fs::path(AED360_BUILD_DIR).lexically_normal()))
    return {AED360_ASSETS_DIR, eng::JoinPath(AED360_CONFIG_DIR, kConfigName)};
  return {installed.string(), (installed / kConfigName).string()};
}

DataFolders InstalledDataFolders() { return FindDataFolders(plat::ProgramFolder()); }

std::string DefaultConfigPath() { return InstalledDataFolders().configFile; }

std::string CheckStorageFolder(const std::string& dataFolder, const std::string& storageName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path data = fs::canonical(dataFolder, ec);
  if (ec) return "cannot resolve the data folder " + dataFolder + ": " + ec.message();
  // The storage folder may not exist yet, which the weak form allows; the data folder must.
  const fs::path storage = fs::weakly_canonical(data / storageName, ec);
  if (ec) return "cannot resolve the storage folder " + (data / storageName).string() + ": " + ec.message();
  // IsInside accepts equal paths, hence the separate test for the data folder itself.
  if (storage == data || !IsInside(storage, data))
    return "the storage folder \"" + storageName + "\" leads to " + storage.string() +
           ", not to a folder of its own inside the data folder " + data.string();
  return {};
}

}  // namespace aed
