#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "base/video_filter.h"
#include "content/parse_result.h"
#include "content/video_data.h"
#include "engine/asset_archive.h"

namespace aed {

// One entry of the video database: the files that serve one selection. Each
// name is used both after the server URL and inside the storage folder.
struct VideoDataToSelect {
  std::string bundleName_url;
  std::string videoName_url;
  std::string bookmarkname_url;
  std::string bookPOIName_url;
  VideoFilter experienceFilter;

  // The bookmarks and points of interest of the stored text files.
  ParseResult<VideoData> GetVideoData() const;

  // Opens the stored archive (none when it is missing or cannot be opened,
  // which is logged) in place of the one held.
  void LoadBundle() const;
  // Closes the archive and the clips taken from it; harmless when none is open.
  void CloseBundle() const;
  eng::AssetArchive* dataBundle() const { return _dataBundle.get(); }

  // Name of the video's lower-quality copy inside the archive.
  std::string LowQualityVideoName() const;

  // The opened archive is run-time state of the experience, not part of the
  // entry's data: the database is reached through const entries.
  mutable std::shared_ptr<eng::AssetArchive> _dataBundle;
};

// The video name without its trailing run of '.', 'm', 'p' and '4'
// characters, followed by "_low.mp4": "case.mp4" gives "case_low.mp4" and
// "case4.mp4" gives "case_low.mp4" too.
std::string LowQualityName(std::string_view videoName);

}  // namespace aed
