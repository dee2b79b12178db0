#include "engine/xr_session.h"

namespace eng {

Routine HeadlessXrSession::InitializeLoader() {
  ++initializations_;
  complete_ = false;
  active_ = false;
  co_await NextFrame();
  active_ = initializationSucceeds;
  complete_ = true;
}

void HeadlessXrSession::StartSubsystems() { running_ = active_; }

void HeadlessXrSession::StopSubsystems() { running_ = false; }

void HeadlessXrSession::DeinitializeLoader() {
  running_ = false;
  active_ = false;
  complete_ = false;
}

}  // namespace eng
