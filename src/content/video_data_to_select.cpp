/*
 * Gives access to a video's stored files: its two texts as parsed VideoData, and its archive,
 * opened and closed on request. The archive is held in _dataBundle, which LoadBundle replaces and
 * CloseBundle empties, although both are const.
 */
#include "content/video_data_to_select.h"

#include <optional>

#include "content/download_manager.h"
#include "engine/asset_archive.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace aed {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::string> ReadStoredText(const std::string& fileName) {
  const std::string path = DownloadManager::LocalPath(fileName);
  // No path and no readable file both end as a missing text, which makes VideoData::Create fail.
  if (path.empty()) return std::nullopt;
  std::optional<std::string> text = eng::ReadTextFile(path);
  // Left in place, the mark would become part of the first field of the first row.
  if (text && text->starts_with(kByteOrderMark)) text->erase(0, kByteOrderMark.size());
  return text;
}

}  // namespace

ParseResult<VideoData> VideoDataToSelect::GetVideoData() const {
  // No culture is passed, so point-of-interest numbers follow the culture current at this call.
  return VideoData::Create(ReadStoredText(bookmarkname_url), ReadStoredText(bookPOIName_url));
}

void VideoDataToSelect::LoadBundle() const {
  std::shared_ptr<eng::AssetArchive> opened;
  const std::string path = DownloadManager::LocalPath(bundleName_url);
  if (!path.empty() && eng::FileExists(path)) {
    std::string error;
    opened = eng::Engine::Current().archives().Open(path, &error);
    if (!opened) eng::Log::Error(error.empty() ? "cannot open the archive " + path : error);
  }
  // An archive held from before is closed, not leaked with its clips.
  if (_dataBundle && _dataBundle != opened) _dataBundle->Close();
  // If the file is absent or does not open, this leaves _dataBundle empty; the earlier archive is
  // not kept as a fallback.
  _dataBundle = std::move(opened);
}

// A second call finds nothing held and does nothing.
void VideoDataToSelect::CloseBundle() const {
  if (!_dataBundle) return;
  _dataBundle->Close();
  _dataBundle.reset();
}

std::string VideoDataToSelect::LowQualityVideoName() const { return LowQualityName(videoName_url); }

std::string LowQualityName(std::string_view videoName) {
  const size_t keep = videoName.find_last_not_of(".mp4");
  const std::string_view stem = keep == std::string_view::npos ? std::string_view() : videoName.substr(0, keep + 1);
  return std::string(stem) + "_low.mp4";
}

}  // namespace aed
