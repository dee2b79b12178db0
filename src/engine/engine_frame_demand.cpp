// What the next frame has to do, for a window that runs frames on demand.
#include <algorithm>
#include <limits>

#include "engine/engine.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

bool Engine::AnyWaitingForStart() const {
  for (const Component* c : pendingStart_)
    if (ReadyToStart(c)) return true;
  return false;
}

double Engine::SecondsUntilWork() const {
  if (frameRequested_ || tweens_.AnyPlaying() || scenes_.HasPendingLoad() || !destroyQueue_.empty() ||
      !componentDestroyQueue_.empty() || AnyWaitingForStart())
    return 0;
  double due = routines_.SecondsUntilDue(time_);
  for (const PendingInvoke& inv : invokes_)
    if (inv.fn && inv.owner) due = std::min(due, std::max(0.0, inv.at - time_ - kTimeEpsilon));
  return due;
}

}  // namespace eng
