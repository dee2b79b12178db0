/*
 * Builds an archive in one call: it checks all entries, queues them on a libzip handle, and leaves
 * reading and compressing the sources to zip_close. Each failure returns false with its reason,
 * and once the handle is open it is also discarded, so nothing queued is written.
 */
#include "platform/zip/zip_writer.h"

#include <zip.h>

#include <filesystem>
#include <system_error>

#include "engine/asset_archive.h"
#include "platform/zip/zip_names.h"

namespace plat {

bool WriteZipArchive(const std::string& path, const std::vector<ZipEntry>& entries, std::string* error) {
  auto failWith = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  // All entries are checked before libzip is involved, so one bad name or absent file stops the
  // call early.
  for (const ZipEntry& e : entries) {
    if (!IsSafeEntryName(e.name)) return failWith("not a plain relative entry name: \"" + e.name + "\"");
    if (!std::filesystem::is_regular_file(e.sourcePath, ec)) return failWith("no file " + e.sourcePath);
  }
  int code = 0;
  // libzip writes a temporary beside `path` and renames it at zip_close, so
  // an existing archive is replaced only by a complete one.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) return failWith("cannot create " + path + ": " + ZipErrorText(code));
  for (const ZipEntry& e : entries) {
    zip_source_t* source = zip_source_file(zip, e.sourcePath.c_str(), 0, 0);
    zip_int64_t index = source ? zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The message is built first because libzip's text belongs to the handle discarded below.
      std::string why = "cannot add " + e.sourcePath + " as \"" + e.name + "\": " + zip_strerror(zip);
      // zip_file_add takes over the source only on success; after a failure it is still ours to
      // free.
      if (source) zip_source_free(source);
      zip_discard(zip);
      return failWith(why);
    }
    const bool video = eng::AssetKindOf(e.name) == eng::AssetKind::VideoClip;
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), video ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(zip) != 0) {
    std::string why = "cannot write " + path + ": " + zip_strerror(zip);
    // A failed zip_close leaves the handle allocated, so it must still be discarded.
    zip_discard(zip);
    return failWith(why);
  }
  return true;
}

}  // namespace plat
