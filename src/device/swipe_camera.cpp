/*
 * Turns the view around a playing 360 video from touch, arrow keys or gyroscope. Update() picks
 * one source per frame: touches and keys both end in Swipe(), which rotates the video sphere,
 * while Gyro() rotates this object. Start() records the initial heading, and a delayed routine
 * compares it with the heading Gyro() has recorded to get the correction applied from then on.
 */
#include "device/swipe_camera.h"

#include <algorithm>
#include <cmath>

#include "base/enums.h"
#include "base/session.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/ui_input.h"
#include "experience/vr_video_ctrl_edit.h"

namespace aed {

namespace {
constexpr float kPi = 3.14159265358979f;
const eng::Vec3 kUp{0, 1, 0};
}  // namespace

// Rotates the forward axis and measures its direction on the ground plane. Facing -x gives
// atan2(-1, 0) = -90, returned as 270.
float WorldYaw(eng::Quat rotation) {
  const eng::Vec3 f = rotation * eng::Vec3{0, 0, 1};
  const float yaw = std::atan2(f.x, f.z) * 180.0f / kPi;
  return yaw < 0 ? yaw + 360.0f : yaw;
}

VrVideoCtrlEdit* SwipeCamera::Adapter() const { return videoPlayerCtrl.get(); }

void SwipeCamera::Start() {
  if (eng::Camera* cam = eng::Camera::main(engine())) {
    // Aims the main camera from its own position towards this object; when both coincide there is
    // no direction to aim along.
    const eng::Vec3 toHere = transform().position() - cam->transform().position();
    if (toHere.Length() > 0) cam->transform().SetRotation(eng::LookRotation(toHere));
  }
  eng::Device& device = engine().device();
  device.SetGyroscopeEnabled(true);
  device.SetTargetFrameRate(kFrameRate);
  // Taken before the gyroscope turns this object, as calibration needs the starting heading.
  _initialYAngle = WorldYaw(transform().rotation());
  eng::Object* raw = engine().CreateObject("GyroRaw");
  raw->transform().SetPosition(transform().position());
  raw->transform().SetRotation(transform().rotation());
  _rawGyroRotation = raw;
  if (VrVideoCtrlEdit* adapter = Adapter())
    if (eng::VideoPlayer360* player = adapter->Player()) sphereRenderer = player->videoSphere;
  StartRoutine(DelayedCalibration());
}

eng::Routine SwipeCamera::DelayedCalibration() {
  co_await eng::Seconds(kCalibrationDelay);
  co_await CalibrateYAngle();
}

eng::Routine SwipeCamera::CalibrateYAngle() {
  _tempSmoothing = _smoothing;
  _smoothing = 1;
  // If the phone reads 130 and the scene started at 40, the offset is 90; Gyro() subtracts it, so
  // 130 shows as 40. Smoothing stays at 1 for a frame so the view jumps there instead of drifting.
  _calibrationYAngle = _appliedGyroYAngle - _initialYAngle;
  co_await eng::NextFrame();
  _smoothing = _tempSmoothing;
}

void SwipeCamera::Update() {
  if (!session || session->Device() != DeviceT::SmartPhone) return;
  VrVideoCtrlEdit* adapter = Adapter();
  if (!adapter || !adapter->isVideoPlaying()) return;
  if (eng::Input::touchCount() > 0) {
    Swipe(eng::Input::touchDelta());
  } else if (TurnByKeys()) {
    engine().RequestFrame();  // a held key turns the view every frame
  } else if (session->Gyro() && engine().device().HasGyroscope()) {
    Gyro();
  }
}

void SwipeCamera::Swipe(eng::Vec2 delta) {
  eng::Object* sphere = sphereRenderer.get();
  if (!sphere) return;
  const eng::Device& device = engine().device();
  const float width = float(std::max(device.ScreenWidth(), 1)), height = float(std::max(device.ScreenHeight(), 1));
  eng::Transform& t = sphere->transform();
  const bool vertical = axes == RotationAxes::MouseXAndY || axes == RotationAxes::MouseY;
  const bool horizontal = axes == RotationAxes::MouseXAndY || axes == RotationAxes::MouseX;
  if (vertical) {
    // The drag counts as a share of the screen height: at sensitivity 30, half the height changes
    // the pitch by 15 degrees, within the limits.
    rotationY = std::clamp(rotationY - sensitivityY * delta.y / height, minimumY, maximumY);
    // Setting the pitch resets the yaw to this object's: the swipe's own turn
    // is kept in rotationX and put back on top, so it adds up across frames.
    t.localRotation =
        eng::Quat::Euler(-rotationY, WorldYaw(transform().localRotation), 0) * eng::Quat::AngleAxis(rotationX, kUp);
  }
  if (horizontal) {
    const float turn = -sensitivityX * delta.x / width;
    // Wraps into -180 to 180: 170 plus 20 becomes -170, the same direction. The rebuild above used
    // the old sum, so this turn is applied once.
    rotationX = std::remainder(rotationX + turn, 360.0f);
    t.localRotation = t.localRotation * eng::Quat::AngleAxis(turn, kUp);
  }
}

bool SwipeCamera::TurnByKeys() {
  auto held = [](eng::Key k) { return eng::Input::GetKey(k) || eng::Input::GetKeyDown(k); };
  const float right = float(held(eng::Key::RightArrow)) - float(held(eng::Key::LeftArrow));
  const float up = float(held(eng::Key::UpArrow)) - float(held(eng::Key::DownArrow));
  // Opposite keys cancel out and count as none, which leaves the frame to the gyroscope.
  if (right == 0 && up == 0) return false;
  const eng::Device& device = engine().device();
  const float width = float(std::max(device.ScreenWidth(), 1)), height = float(std::max(device.ScreenHeight(), 1));
  // Swipe() multiplies by sensitivity and divides by screen size, so the inverse is passed in and
  // the speed depends on neither. A frame of 1/60 s turns 1.5 degrees. Both sensitivities must be
  // non-zero.
  const float degrees = kKeyTurnDegreesPerSecond * float(engine().deltaTime());
  // The swipe that looks that way (the view follows the finger).
  Swipe({right * degrees * width / sensitivityX, up * degrees * height / sensitivityY});
  return true;
}

void SwipeCamera::Gyro() {
  eng::Object* raw = _rawGyroRotation.get();
  if (!raw) return;
  const eng::Attitude a = engine().device().GyroscopeAttitude();
  eng::Transform& r = raw->transform();
  // The device's right-handed attitude to the scene's left-handed, y-up frame.
  eng::Quat q = eng::Quat{a.x, a.y, a.z, a.w} * eng::Quat::AngleAxis(180, {0, 0, 1});
  q = eng::Quat::AngleAxis(90, {1, 0, 0}) * q;
  // Recorded before the correction, since calibration needs the phone's own heading.
  _appliedGyroYAngle = WorldYaw(q);
  q = eng::Quat::AngleAxis(-_calibrationYAngle, kUp) * q;
  r.SetRotation(q);
  // Covers a fixed fraction of the remaining turn per call, a tenth by default.
  transform().SetRotation(eng::Slerp(transform().rotation(), q, _smoothing));
}

}  // namespace aed
