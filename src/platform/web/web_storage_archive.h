#pragma once
#include <memory>
#include <string>

#include "engine/asset_archive.h"

namespace plat::web {

// The browser build opens no asset archives: reading one would mean holding
// the whole file in the page's memory, and the browser's decompression
// streams read no archive directory. Each is refused with a reason the log
// and the download screens can show, so a video stored as an archive counts
// as not stored instead of failing in the middle of a run.
class WebArchiveOpener : public eng::AssetArchiveOpener {
 public:
  std::unique_ptr<eng::AssetArchive> Open(const std::string& path, std::string* error) override;
};

}  // namespace plat::web
