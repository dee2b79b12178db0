/*
 * Answers every request to open an archive with null, wording the reason by whether the file
 * exists.
 */
#include "platform/web/web_storage_archive.h"

#include "engine/files.h"

namespace plat::web {

std::unique_ptr<eng::AssetArchive> WebArchiveOpener::Open(const std::string& path, std::string* error) {
  if (error) {
    *error = eng::FileExists(path) ? "asset archives are not opened in the browser: " + path + " stays unused"
                                   : "no archive " + path;
  }
  return nullptr;
}

}  // namespace plat::web
