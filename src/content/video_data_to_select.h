#pragma once
#include <string>

#include "core/video_filter.h"

namespace aed {

// One entry of the video database: the files that serve one selection.
struct VideoDataToSelect {
  std::string bundleName_url;
  std::string videoName_url;
  std::string bookmarkname_url;
  std::string bookPOIName_url;
  VideoFilter expirienceFilter;
};

}  // namespace aed
