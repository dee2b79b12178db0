#include "device/swipe_camera.h"

#include <cmath>

#include "experience/vr_video_ctrl_edit.h"

namespace aed {

float WorldYaw(eng::Quat rotation) {
  const eng::Vec3 f = rotation * eng::Vec3{0, 0, 1};
  float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265358979f;
  return yaw < 0 ? yaw + 360.0f : yaw;
}

void SwipeCamera::Start() {}
void SwipeCamera::Update() {}
eng::Routine SwipeCamera::CalibrateYAngle() { co_return; }
void SwipeCamera::Swipe(eng::Vec2) {}
void SwipeCamera::Gyro() {}

}  // namespace aed
