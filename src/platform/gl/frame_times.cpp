/*
 * Turns the recorded frame durations into a median, a 99th percentile, a maximum and a count of
 * dropped frames, and appends them to a file as prefixed lines.
 */
#include "platform/gl/frame_times.h"

#include <algorithm>
#include <fstream>

namespace plat {

FrameTimes::Summary FrameTimes::Summarize(double targetFps, size_t skipFirst) const {
  Summary s;
  if (seconds_.size() <= skipFirst) return s;
  // Sorts a copy, so the recorded order stays as it was. The size check above keeps the start
  // iterator within the data.
  std::vector<double> sorted(seconds_.begin() + long(skipFirst), seconds_.end());
  std::sort(sorted.begin(), sorted.end());
  s.frames = sorted.size();
  // Nearest rank, rounded: with 100 frames, 0.5 picks index 50 and 0.99 index 98.
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))]; };
  s.medianMs = at(0.5) * 1000;
  s.p99Ms = at(0.99) * 1000;
  s.maxMs = sorted.back() * 1000;
  // At 60 fps the limit is 25 ms; a target of zero or less counts as 60.
  double limit = targetFps > 0 ? 1.5 / targetFps : 1.5 / 60;
  s.dropped = size_t(std::count_if(sorted.begin(), sorted.end(), [&](double v) { return v > limit; }));
  return s;
}

bool FrameTimes::Append(const std::string& path, const std::string& prefix, double targetFps, size_t skipFirst) const {
  Summary s = Summarize(targetFps, skipFirst);
  std::ofstream out(path, std::ios::app);
  out << prefix << "frames " << s.frames << "\n"
      << prefix << "median_ms " << s.medianMs << "\n"
      << prefix << "p99_ms " << s.p99Ms << "\n"
      << prefix << "max_ms " << s.maxMs << "\n"
      << prefix << "dropped " << s.dropped << "\n";
  return bool(out);
}

}  // namespace plat
