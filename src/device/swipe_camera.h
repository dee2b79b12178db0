#pragma once
#include <cstdint>

#include "base/session.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace aed {

class VrVideoCtrlEdit;

enum class RotationAxes : int32_t { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

// Looking around the video in phone mode: a swipe turns the video sphere
// (yaw freely, pitch within limits), the gyroscope turns this object (the
// camera's parent) towards the phone's attitude, smoothed, after a one-time
// heading calibration. The arrow keys turn it as a swipe does. A touch, then
// the keys, take precedence over the gyroscope; nothing
// moves in viewer mode or while the video is not playing.
class SwipeCamera : public eng::Component {
 public:
  static constexpr double kCalibrationDelay = 1;
  static constexpr int kFrameRate = 60;
  // How fast a held arrow key turns the view.
  static constexpr float kKeyTurnDegreesPerSecond = 90;

  eng::Ref<VrVideoCtrlEdit> videoPlayerCtrl;
  // The run's session: the device mode and the gyroscope setting.
  eng::Ref<Session> session;
  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 30;
  float sensitivityY = 30;
  float minimumY = -60;
  float maximumY = 60;
  float rotationY = 0;
  // The horizontal swipe turn so far (degrees), kept across touched frames.
  float rotationX = 0;
  float _initialYAngle = 0;
  float _appliedGyroYAngle = 0;
  float _calibrationYAngle = 0;
  eng::Ref<eng::Object> _rawGyroRotation;
  float _tempSmoothing = 0;
  eng::Ref<eng::Object> sphereRenderer;
  float _smoothing = 0.1f;

  void Start() override;
  void Update() override;
  eng::Routine CalibrateYAngle();

 private:
  VrVideoCtrlEdit* Adapter() const;
  eng::Routine DelayedCalibration();
  void Swipe(eng::Vec2 delta);
  // The held arrow keys, as a swipe; false when none is held.
  bool TurnByKeys();
  void Gyro();
};

// Yaw of a rotation in degrees (turning about world y; 0 looking along +z,
// positive to the right), in [0, 360).
float WorldYaw(eng::Quat rotation);

}  // namespace aed
