/*
 * Sorts asset names into clips and text by their ending, and publishes the result of a load from
 * the back end's thread to the main thread.
 */
#include "engine/asset_archive.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng {

const std::string AssetRequest::empty_;

AssetKind AssetKindOf(std::string_view name) {
  static constexpr std::array<std::string_view, 6> kVideo = {".mp4", ".m4v", ".mov", ".webm", ".mkv", ".avi"};
  size_t dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: "v1.2/intro" has no ending and counts as
  // text.
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return AssetKind::Text;
  std::string ext(name.substr(dot));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(kVideo.begin(), kVideo.end(), ext) != kVideo.end() ? AssetKind::VideoClip : AssetKind::Text;
}

void AssetRequest::Complete(AssetKind kind, std::string value, std::string error) {
  if (IsDone()) return;
  kind_ = kind;
  value_ = std::move(value);
  error_ = std::move(error);
  // Must stay last: the release store pairs with the acquire load in IsDone, so a reader that sees
  // done also sees the fields written above.
  done_.store(true, std::memory_order_release);
}

std::unique_ptr<AssetArchive> NoArchiveOpener::Open(const std::string&, std::string* error) {
  if (error) *error = "no archive reader is installed";
  return nullptr;
}

}  // namespace eng
