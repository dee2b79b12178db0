#pragma once
#include <string>
#include <vector>

namespace plat {

struct ZipEntry {
  std::string name;        // name inside the archive
  std::string sourcePath;  // file whose bytes it holds
};

// Writes a zip of the given files, replacing `path` only once it is complete.
// Videos are stored as they are (already compressed), other files deflated.
// False with *error when a source is missing or the archive cannot be written.
bool WriteZipArchive(const std::string& path, const std::vector<ZipEntry>& entries, std::string* error);

}  // namespace plat
