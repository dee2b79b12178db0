/*
 * Starts and stops the loader; a counter bumped by both tells a resumed routine whether it is
 * stale.
 */
#include "platform/sdl/viewer_loading.h"

#include "engine/log.h"

namespace plat {

eng::Routine ViewerLoading::Initialize(const std::string* unavailable) {
  const unsigned mine = ++initialization_;
  complete_ = false;
  active_ = false;
  co_await eng::NextFrame();
  if (mine != initialization_) co_return;  // deinitialised or started again meanwhile
  active_ = unavailable->empty();
  if (!active_) eng::Log::Warn("viewer: the stereo view cannot be shown: " + *unavailable);
  // Set on failure too: complete means the attempt ended, active that it succeeded.
  complete_ = true;
}

void ViewerLoading::Deinitialize() {
  ++initialization_;
  active_ = false;
  complete_ = false;
}

}  // namespace plat
