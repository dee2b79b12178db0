#pragma once
#include <cmath>

namespace aed {

// To the nearest whole number, halves to the even neighbour, whatever the
// floating-point rounding mode.
inline float RoundHalfEven(float v) {
  const float below = std::floor(v);
  const float fraction = v - below;
  if (fraction > 0.5f) return below + 1.0f;
  if (fraction < 0.5f) return below;
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

}  // namespace aed
