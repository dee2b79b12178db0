#include "engine/xr_session.h"

#include <cmath>

#include "engine/engine.h"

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

void HeadlessXrSession::PressCloseButton() {
  closePressed_ = true;
  closePressFrame_ = Engine::HasCurrent() ? Engine::Current().frameCount() : 0;
}

bool HeadlessXrSession::IsCloseButtonPressed() const {
  if (!closePressed_) return false;
  // Without an engine (a bare session in a test) the press holds until cleared.
  return !Engine::HasCurrent() || Engine::Current().frameCount() <= closePressFrame_ + 1;
}

void HeadlessXrSession::Recenter() {
  // Only the heading is recentred: looking up or down stays as it is.
  Vec3 f = head_ * Vec3{0, 0, 1};
  centre_ = Quat::AngleAxis(std::atan2(f.x, f.z) * 57.29578f, {0, 1, 0});
}

Quat HeadlessXrSession::HeadRotation() const {
  if (!running_) return Quat();
  return centre_.Inverse() * head_;
}

}  // namespace eng
