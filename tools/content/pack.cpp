/*
 * Gathers an entry's two videos and two text files from one directory into a zip, storing the
 * low-quality copy under the name the application derives from the video's.
 */
#include "pack.h"

#include <filesystem>

#include "content/video_data_to_select.h"
#include "platform/zip/zip_writer.h"

namespace fs = std::filesystem;

namespace tool {

bool PackEntry(const std::string& dir, const std::string& stem, const std::string& out, std::string* error,
               std::string* note) {
  const std::string video = stem + ".mp4";
  const std::string low = aed::LowQualityName(video);
  auto at = [&](const std::string& name) { return (fs::path(dir) / name).string(); };
  std::string lowSource = at(stem + "_low.mp4");
  std::error_code ec;
  // STEM_low.mp4 is preferred; the derived name is tried only when that is absent, and with
  // neither present the path stays at STEM_low.mp4.
  if (!fs::exists(lowSource, ec) && fs::exists(at(low), ec)) lowSource = at(low);
  if (note && low != stem + "_low.mp4")
    *note = "the low-quality copy is stored as " + low + ", the name the application derives from " + video;
  // Each pair is the name inside the archive, then the file to read.
  const std::vector<plat::ZipEntry> entries = {{video, at(video)},
                                               {low, lowSource},
                                               {stem + "_bookmarks.txt", at(stem + "_bookmarks.txt")},
                                               {stem + "_poi.txt", at(stem + "_poi.txt")}};
  fs::path parent = fs::path(out).parent_path();
  // A bare file name has no parent, so there is nothing to create.
  if (!parent.empty()) fs::create_directories(parent, ec);
  return plat::WriteZipArchive(out, entries, error);
}

}  // namespace tool
