/*
 * Reduces recorded frame durations, in seconds, to a few figures in milliseconds and a count of
 * slow frames, and writes them as lines of name and value.
 */
#include "platform/sdl/frame_times.h"

#include <algorithm>
#include <fstream>

namespace plat {

FrameTimes::Summary FrameTimes::Summarize(double targetFps, size_t skipFirst) const {
  Summary s;
  if (seconds_.size() <= skipFirst) return s;
  std::vector<double> sorted(seconds_.begin() + long(skipFirst), seconds_.end());
  std::sort(sorted.begin(), sorted.end());
  s.frames = sorted.size();
  // Takes the nearest rank without interpolating: for 4 frames the median is index 0.5 * 3 + 0.5 =
  // 2, the upper middle one.
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))]; };
  s.medianMs = at(0.5) * 1000;
  s.p99Ms = at(0.99) * 1000;
  s.maxMs = sorted.back() * 1000;
  // A frame counts as dropped past one and a half frame times: 25 ms at 60 fps, also used when no
  // target is given.
  double limit = targetFps > 0 ? 1.5 / targetFps : 1.5 / 60;
  s.dropped = size_t(std::count_if(sorted.begin(), sorted.end(), [&](double v) { return v > limit; }));
  return s;
}

bool FrameTimes::Write(const std::string& path, double targetFps, size_t skipFirst) const {
  Summary s = Summarize(targetFps, skipFirst);
  std::ofstream out(path);
  out << "frames " << s.frames << "\nmedian_ms " << s.medianMs << "\np99_ms " << s.p99Ms << "\nmax_ms " << s.maxMs
      << "\ndropped " << s.dropped << "\n";
  return bool(out);
}

}  // namespace plat
