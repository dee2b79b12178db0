#pragma once
#include <cstdint>

namespace aed {

// A download may start only when its size plus the margin is strictly less
// than the free space, all in single precision. A negative or not-a-number
// size is unknown and never fits.
bool HasRoomForDownload(float fileMegabytes, std::int32_t marginMegabytes, std::int32_t freeMegabytes);

}  // namespace aed
