/*
 * Clears out old unfinished downloads at start. It collects the local paths of the files named in
 * DBvideo, then passes a lookup in that set and the age limit to eng::RemoveStaleParts. DBvideo
 * must therefore be filled before Start runs.
 */
#include <set>

#include "content/download_manager.h"
#include "engine/log.h"
#include "engine/part_file.h"

namespace aed {
namespace {

// A cut download older than this is not worth continuing.
constexpr double kPartMaxAgeSeconds = 7 * 24 * 3600.0;

}  // namespace

void DownloadManager::Start() { RemoveStaleParts(); }

void DownloadManager::RemoveStaleParts() {
  std::set<std::string> stored;
  // Names for which LocalPath gives an empty path are left out.
  for (const VideoDataToSelect& v : DBvideo)
    for (const std::string* name : {&v.bundleName_url, &v.videoName_url, &v.bookmarkname_url, &v.bookPOIName_url})
      if (std::string path = LocalPath(*name); !path.empty()) stored.insert(std::move(path));
  const std::vector<std::string> removed = eng::RemoveStaleParts(
      StorageFolder(), [&stored](const std::string& target) { return stored.count(target) > 0; }, kPartMaxAgeSeconds);
  for (const std::string& target : removed) eng::Log::Info("Removed an unfinished download: " + target + ".part");
}

}  // namespace aed
