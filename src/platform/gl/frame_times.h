#pragma once
#include <string>
#include <vector>

namespace plat {

// Frame durations of a run, kept without allocating per frame.
class FrameTimes {
 public:
  FrameTimes() { seconds_.reserve(1 << 16); }
  void Add(double seconds) {
    if (seconds_.size() < seconds_.capacity()) seconds_.push_back(seconds);
  }
  struct Summary {
    size_t frames = 0;
    double medianMs = 0, p99Ms = 0, maxMs = 0;
    size_t dropped = 0;  // frames longer than one and a half target intervals
  };
  Summary Summarize(double targetFps, size_t skipFirst = 0) const;
  // Lines "PREFIXframes N", "PREFIXmedian_ms X", "PREFIXp99_ms Y",
  // "PREFIXmax_ms Z", "PREFIXdropped D", appended to the file.
  bool Append(const std::string& path, const std::string& prefix, double targetFps, size_t skipFirst = 0) const;

 private:
  std::vector<double> seconds_;
};

}  // namespace plat
