/*
 * Decides whether a download fits: 100 MB with margin 50 needs over 150 free.
 */
#include "content/free_space_rule.h"

namespace aed {

bool HasRoomForDownload(float fileMegabytes, std::int32_t marginMegabytes, std::int32_t freeMegabytes) {
  // Negated because NaN fails every ordered comparison.
  if (!(fileMegabytes >= 0.0f)) return false;
  return fileMegabytes + static_cast<float>(marginMegabytes) < static_cast<float>(freeMegabytes);
}

}  // namespace aed
