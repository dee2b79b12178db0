#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/xr_session.h"
#include "platform/sdl/gyroscope.h"
#include "platform/sdl/look_input.h"
#include "platform/sdl/viewer_loading.h"
#include "platform/sdl/viewer_profiles.h"
#include "platform/sdl/window_shape.h"

namespace plat {

// The stereo viewer in the window: once initialised and started, the window
// draws the stereo view and the head turns it, by the machine's gyroscope
// where SDL has one, by the mouse and the arrow keys (LookInput) otherwise.
// Initialisation ends on the frame after it starts; it makes no loader active
// when no window is open or the window cannot draw the stereo view (the
// reason is logged). The window attaches itself and calls HandleEvent, Update
// before each frame and EndFrame after the frame's updates.
//
// With `lookIsGyroscope` the look stands for the machine's gyroscope (the
// device reports it as one, `--gyro mouse`): no sensor is opened and the look
// takes its events in phone mode too.
//
// A viewer that has run for kTurnAfterSeconds turns a portrait window
// landscape (ViewerWindowShape), and stopping gives the window back its
// shape; the viewer that a start-up passes through for a frame or two leaves
// the window as it is.
class SdlXrSession final : public eng::XrSession {
 public:
  static constexpr double kTurnAfterSeconds = 0.5;

  SdlXrSession(std::shared_ptr<LookInput> look, bool lookIsGyroscope);
  ~SdlXrSession() override;

  // The window once it is open, with what keeps it from drawing the stereo
  // view ("" when it can); null when it closes (the session stops).
  void AttachWindow(SDL_Window* window, std::string stereoUnavailable = {});
  // The viewer's events, before the pointer sees them: Escape and a press
  // inside the close mark press the close button; the head's drags and keys
  // go to the look. True when the event was the viewer's. pixelRatio:
  // drawable pixels per window point.
  bool HandleEvent(const SDL_Event& e, float pixelRatio);
  // Before each frame: the head tracker advances by dt seconds, and the
  // window turns once the viewer has run long enough.
  void Update(double dt);
  // After the frame's updates: the close button's press has been seen.
  void EndFrame() { closePressed_ = false; }
  // Where the close mark is drawn, in drawable pixels from the top left (the
  // stereo view's renderer says so each frame); empty: no mark.
  void SetCloseMarkRect(SDL_Rect rect) { closeMark_ = rect; }

  // The stereo view is drawn while the subsystems run.
  bool StereoViewOn() const { return running_; }
  // The look takes events and turns: the viewer runs without a gyroscope,
  // or the look is the device's gyroscope.
  bool LookInUse() const { return lookIsGyroscope_ || (running_ && !gyro_); }
  // A drag or a key is turning the head: the next frame must be drawn.
  bool Turning() const { return LookInUse() && look_->Turning(); }
  // The viewer the stereo view is drawn for, and where a changed one comes
  // from (HasNewDeviceParams, ReloadDeviceParams).
  void SetViewerProfiles(ViewerProfiles profiles) { profiles_ = std::move(profiles); }
  const eng::ViewerProfile& viewerProfile() const { return profiles_.current(); }
  // The drawable size the views are laid out for (UpdateScreenParams).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  bool HasSettings() const override { return true; }
  eng::Routine InitializeLoader() override;
  bool IsInitializationComplete() const override { return loading_.complete(); }
  bool HasActiveLoader() const override { return loading_.active(); }
  void StartSubsystems() override;
  void StopSubsystems() override;
  void DeinitializeLoader() override;
  bool IsCloseButtonPressed() const override { return closePressed_; }
  void UpdateScreenParams() override;
  bool HasNewDeviceParams() const override { return profiles_.HasNew(); }
  void ReloadDeviceParams() override { profiles_.Reload(); }
  void Recenter() override;
  eng::Quat HeadRotation() const override;

  void PressCloseButton() { closePressed_ = true; }

 private:
  // The tracker's own rotation, before recentring.
  eng::Quat TrackedHead() const;
  bool InCloseMark(float x, float y) const;
  // Escape or a press on the close mark, while the viewer runs.
  bool ViewerEvent(const SDL_Event& e, float pixelRatio);

  std::shared_ptr<LookInput> look_;
  bool lookIsGyroscope_;
  SDL_Window* window_ = nullptr;
  std::string stereoUnavailable_ = "no window is open";
  std::unique_ptr<Gyroscope> gyro_;  // the machine's, when SDL has one
  SDL_Rect closeMark_{0, 0, 0, 0};
  ViewerProfiles profiles_;
  ViewerWindowShape shape_;
  double runningFor_ = 0;   // seconds since the subsystems started
  bool turnTried_ = false;  // since then
  eng::Quat centre_;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool closePressed_ = false;
  ViewerLoading loading_;
  bool running_ = false;
};

}  // namespace plat
