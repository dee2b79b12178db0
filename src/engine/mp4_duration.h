#pragma once
#include <string>

namespace eng {

struct Mp4Duration {
  bool ok = false;
  double seconds = 0;
  std::string error;  // why the length could not be learnt (when !ok)
};

// Reads the movie header ("moov"/"mvhd", versions 0 and 1) of an MP4 file and
// returns its duration. Walks box headers with seeks, so the media data is
// never read and the header may come before or after it.
Mp4Duration ReadMp4Duration(const std::string& path);

}  // namespace eng
