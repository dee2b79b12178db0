#pragma once
#include <string>

#include "engine/ui_rect.h"
#include "engine/xr_session.h"
#include "platform/gl/stereo_view.h"
#include "platform/sdl/head_pose.h"
#include "platform/sdl/viewer_loading.h"
#include "platform/sdl/viewer_profiles.h"

namespace plat::web {

// The stereo viewer in the page: once initialised and started, the shared
// renderer draws the side-by-side view through the viewer profile's lenses
// (stereo()), the page goes full screen, turns landscape where the browser
// lets it and keeps the screen awake; the head follows the orientation
// sensor, or a drag where the browser has none. The close mark and Escape
// press the close button. Initialisation ends on the frame after it starts
// and makes no loader active when the renderer cannot draw the stereo view.
// The page's window calls Update before each frame, EndFrame after the
// frame's updates and Follow before drawing; the page's input offers it
// every press, drag and key first.
class WebViewer final : public eng::XrSession {
 public:
  explicit WebViewer(ViewerProfiles profiles);
  ~WebViewer() override;

  // The stereo view on every page, the viewer running or not (no close mark then).
  void SetAlwaysStereo(bool on) { alwaysStereo_ = on; }
  // What keeps the renderer from drawing the stereo view; "" when it can.
  void SetStereoUnavailable(std::string why) { stereoUnavailable_ = std::move(why); }
  // What the renderer draws this frame, for a screen of that many pixels.
  const StereoSettings& Follow(int pixelWidth, int pixelHeight);
  const StereoSettings& stereo() const { return stereo_; }

  // The pointer in buffer pixels: true when the viewer took it (the close
  // mark, or the head turned by a drag); the pointer then must not see it.
  bool Press(float x, float y);
  bool Drag(float x, float y);
  bool Release();
  // A key by its DOM name: true when the viewer took it (Escape closes).
  bool Key(const char* domKey);

  void Update(double dt);
  void EndFrame() { closePressed_ = false; }
  // The view moves with the head: every frame is drawn.
  bool StereoViewOn() const { return running_; }

  bool HasSettings() const override { return true; }
  eng::Routine InitializeLoader() override;
  bool IsInitializationComplete() const override { return loading_.complete(); }
  bool HasActiveLoader() const override { return loading_.active(); }
  void StartSubsystems() override;
  void StopSubsystems() override;
  void DeinitializeLoader() override;
  bool IsCloseButtonPressed() const override { return closePressed_; }
  void UpdateScreenParams() override {}
  bool HasNewDeviceParams() const override { return profiles_.HasNew(); }
  void ReloadDeviceParams() override { profiles_.Reload(); }
  void Recenter() override;
  eng::Quat HeadRotation() const override;

 private:
  // The tracker's own rotation, before recentring.
  eng::Quat TrackedHead() const;
  // What the page has made of the full screen, the turn and the wake lock
  // since the last frame: said in the log as it changes.
  void NotePageState();

  ViewerProfiles profiles_;
  StereoSettings stereo_;
  bool alwaysStereo_ = false;
  std::string stereoUnavailable_ = "the renderer has not started";
  eng::UiRect closeMark_{};
  HeadAngles dragged_;  // the head without a sensor
  bool dragging_ = false;
  float lastX_ = 0, lastY_ = 0;
  eng::Quat centre_;
  int pageState_ = 0;
  bool closePressed_ = false;
  ViewerLoading loading_;
  bool running_ = false;
};

}  // namespace plat::web
