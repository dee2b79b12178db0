#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

// Interleaved 16-bit frames played `pitch` times as fast (and as high): each
// output frame is the linear interpolation of the two input frames around
// position i × pitch. The result has round(frames / pitch) frames, at least one
// when there is any input. pitch must be positive.
std::vector<int16_t> ResamplePcm16(std::span<const int16_t> samples, int channels, double pitch);

}  // namespace plat
