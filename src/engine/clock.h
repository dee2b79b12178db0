#pragma once
#include <chrono>

namespace eng {

// Frame time for the window: seconds since the previous call, from the steady
// clock. A stall (a breakpoint, a suspended laptop) counts as at most maxStep,
// so the frame after it does not jump the training video ahead.
class RealClock {
 public:
  explicit RealClock(double maxStep = 0.25) : maxStep_(maxStep), last_(std::chrono::steady_clock::now()) {}
  double NextDelta() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt > maxStep_ ? maxStep_ : dt;
  }

 private:
  double maxStep_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace eng
