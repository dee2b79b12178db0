/*
 * Changes pitch by walking the input frames in steps of `pitch` and blending neighbours, channel
 * by channel; it keeps no state.
 */
#include "platform/sdl_audio/pcm_resample.h"

#include <algorithm>
#include <cmath>

namespace plat {

std::vector<int16_t> ResamplePcm16(std::span<const int16_t> samples, int channels, double pitch) {
  // Written as !(pitch > 0) so that NaN is turned away too.
  if (channels <= 0 || !(pitch > 0)) return {};
  const size_t inFrames = samples.size() / static_cast<size_t>(channels);
  if (inFrames == 0) return {};
  const size_t outFrames =
      std::max<size_t>(1, static_cast<size_t>(std::llround(static_cast<double>(inFrames) / pitch)));
  std::vector<int16_t> out(outFrames * static_cast<size_t>(channels));
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * pitch;
    // Four frames at pitch 0.5 give eight; the last, i = 7, falls at 3.5, so k and next are both 3
    // and the final frame is held.
    const size_t k = std::min(static_cast<size_t>(pos), inFrames - 1);
    const size_t next = std::min(k + 1, inFrames - 1);
    const double frac = std::clamp(pos - static_cast<double>(k), 0.0, 1.0);
    for (int c = 0; c < channels; ++c) {
      const double a = samples[k * channels + c];
      const double b = samples[next * channels + c];
      const double v = std::round(a + (b - a) * frac);
      out[i * channels + c] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
  }
  return out;
}

}  // namespace plat
