/*
 * Runs the stereo viewer's life cycle and supplies its head rotation. StartSubsystems does nothing
 * until InitializeLoader has left an active loader. While the viewer runs, events go to its close
 * controls first and then to the look if that is in use, and Update advances the tracker. Closing
 * the window deinitializes the loader, which first stops the subsystems.
 */
#include "platform/sdl/sdl_xr_session.h"

#include "engine/log.h"

namespace plat {

SdlXrSession::SdlXrSession(std::shared_ptr<LookInput> look, bool lookIsGyroscope)
    : look_(std::move(look)), lookIsGyroscope_(lookIsGyroscope) {
  if (!look_) look_ = std::make_shared<LookInput>();
}

SdlXrSession::~SdlXrSession() = default;

void SdlXrSession::AttachWindow(SDL_Window* window, std::string stereoUnavailable) {
  window_ = window;
  stereoUnavailable_ = window ? std::move(stereoUnavailable) : "no window is open";
  gyro_.reset();
  if (window && !lookIsGyroscope_) {
    auto gyro = std::make_unique<Gyroscope>();
    // Kept only when a sensor is present, so a null gyro_ means that the look tracks the head.
    if (gyro->Present()) gyro_ = std::move(gyro);
  }
  if (window) {
    UpdateScreenParams();
  } else {
    // Nothing draws the view any more: the viewer is over.
    DeinitializeLoader();
  }
}

eng::Routine SdlXrSession::InitializeLoader() {
  running_ = false;
  return loading_.Initialize(&stereoUnavailable_);
}

void SdlXrSession::StartSubsystems() {
  if (!loading_.active() || running_) return;
  running_ = true;
  closePressed_ = false;
  // Keys or a drag held from before must not turn the new view.
  look_->Release();
  runningFor_ = 0;
  turnTried_ = false;
  UpdateScreenParams();
}

void SdlXrSession::StopSubsystems() {
  if (!running_) return;
  running_ = false;
  closePressed_ = false;
  look_->Release();
  shape_.Restore(window_);
}

void SdlXrSession::DeinitializeLoader() {
  StopSubsystems();
  loading_.Deinitialize();
}

void SdlXrSession::UpdateScreenParams() {
  screenWidth_ = screenHeight_ = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &screenWidth_, &screenHeight_);
}

bool SdlXrSession::InCloseMark(float x, float y) const {
  // The right and bottom edges are outside: a mark at 10 with width 20 takes 10 up to, not
  // including, 30.
  return closeMark_.w > 0 && closeMark_.h > 0 && x >= float(closeMark_.x) && x < float(closeMark_.x + closeMark_.w) &&
         y >= float(closeMark_.y) && y < float(closeMark_.y + closeMark_.h);
}

bool SdlXrSession::HandleEvent(const SDL_Event& e, float pixelRatio) {
  if (running_ && ViewerEvent(e, pixelRatio)) return true;
  return LookInUse() && look_->HandleEvent(e, running_);
}

bool SdlXrSession::ViewerEvent(const SDL_Event& e, float pixelRatio) {
  if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) {
    PressCloseButton();
    return true;
  }
  // Mouse events come in window points, the mark in drawable pixels: 50 at a ratio of 2 is 100.
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT &&
      InCloseMark(float(e.button.x) * pixelRatio, float(e.button.y) * pixelRatio)) {
    PressCloseButton();
    return true;
  }
  return false;
}

void SdlXrSession::Update(double dt) {
  // Time adds up only until the one attempt of this run: at 0.25 s a frame it comes on the second.
  if (running_ && !turnTried_ && (runningFor_ += dt) >= kTurnAfterSeconds) {
    turnTried_ = true;
    shape_.Turn(window_);
  }
  if (gyro_) gyro_->Update(dt);
  if (LookInUse()) look_->Update(dt);
}

eng::Quat SdlXrSession::TrackedHead() const { return gyro_ ? HeadOfAttitude(gyro_->attitude()) : look_->Rotation(); }

// Only the heading is taken, so the pitch stays in the view: recentred at yaw 30, a level head at
// yaw 50 reads 20.
void SdlXrSession::Recenter() { centre_ = HeadingOf(TrackedHead()); }

eng::Quat SdlXrSession::HeadRotation() const {
  if (!running_) return eng::Quat();
  return centre_.Inverse() * TrackedHead();
}

}  // namespace plat
