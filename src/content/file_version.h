#pragma once
#include <cstdint>
#include <string>

namespace aed {

// One line of a version file: a stored file's name and its version.
struct FileVersion {
  std::string fileName;  // relative to the storage folder
  std::int32_t version = 0;
  bool isCorrectVersion = false;  // the server lists the same name with the same version
};

}  // namespace aed
