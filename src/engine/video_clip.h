#pragma once
#include <string>

namespace eng {

// A video taken from an asset archive. The archive hands it to the player as a
// file on disk, so every back end opens clips and loose files the same way.
struct VideoClip {
  std::string name;  // the asset's name inside the archive
  std::string path;  // where its bytes are on disk
};

}  // namespace eng
