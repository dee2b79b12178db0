#pragma once
#include <cstdint>
#include <string>

namespace aed {

// One question stop of a video, as one row of the bookmark file gives it.
struct Bookmark {
  std::string Name;
  double TimePosition = 0;
  std::string Text;
  std::string Answer1;
  std::string Answer2;
  std::int32_t Answer = 1;
  bool isExecuted = false;
  double TimeOffset = 0;
};

}  // namespace aed
