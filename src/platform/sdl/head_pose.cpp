/*
 * Turns mouse and arrow-key movement into bounded yaw and pitch, and converts between those
 * angles, rotations and device attitudes. Both kinds of input go through one helper that applies
 * the limits, and RotationOf makes a quaternion from the result. The two attitude conversions are
 * inverses and must change together.
 */
#include "platform/sdl/head_pose.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

HeadAngles Turned(HeadAngles head, float yawDegrees, float pitchDegrees) {
  // Wraps to the nearest turn: 170 + 20 gives -170.
  head.yaw = std::remainder(head.yaw + yawDegrees, 360.0f);
  head.pitch = std::clamp(head.pitch + pitchDegrees, -kMaxHeadPitch, kMaxHeadPitch);
  return head;
}

// The device frame to the scene's: the phone's look uses the same turn.
eng::Quat SceneOfDevice(eng::Quat q) {
  return eng::Quat::AngleAxis(90, {1, 0, 0}) * q * eng::Quat::AngleAxis(180, {0, 0, 1});
}

const eng::Quat kUprightHeading = eng::Quat::AngleAxis(180, {0, 1, 0});

}  // namespace

HeadAngles TurnByPointer(HeadAngles head, float dx, float dy) {
  return Turned(head, dx * kHeadDegreesPerPixel, dy * kHeadDegreesPerPixel);
}

HeadAngles TurnByKeys(HeadAngles head, ArrowKeys keys, double dt) {
  const float step = float(kHeadKeyDegreesPerSecond * dt);
  const float yaw = (keys.right ? step : 0) - (keys.left ? step : 0);
  const float pitch = (keys.down ? step : 0) - (keys.up ? step : 0);
  return Turned(head, yaw, pitch);
}

eng::Quat RotationOf(HeadAngles head) {
  // Pitch applies first, then yaw about the world's up axis; the other order would tilt the
  // horizon.
  return eng::Quat::AngleAxis(head.yaw, {0, 1, 0}) * eng::Quat::AngleAxis(head.pitch, {1, 0, 0});
}

eng::Quat HeadingOf(eng::Quat rotation) {
  const eng::Vec3 f = rotation * eng::Vec3{0, 0, 1};
  // Straight up or down has no heading of its own: the head's up decides.
  const eng::Vec3 level = std::hypot(f.x, f.z) > 1e-4f ? f : rotation * eng::Vec3{0, -f.y, 0};
  // x comes before z because heading 0 looks along +z: a forward of (1, 0, 0) gives 90.
  return eng::Quat::AngleAxis(std::atan2(level.x, level.z) * kDegreesPerRadian, {0, 1, 0});
}

eng::Quat HeadOfAttitude(eng::Attitude a) { return kUprightHeading.Inverse() * SceneOfDevice({a.x, a.y, a.z, a.w}); }

eng::Attitude AttitudeOfHead(eng::Quat head) {
  // Solves HeadOfAttitude for the attitude: each factor is inverted on its own side, as quaternion
  // products do not commute.
  const eng::Quat q = eng::Quat::AngleAxis(90, {1, 0, 0}).Inverse() * (kUprightHeading * head) *
                      eng::Quat::AngleAxis(180, {0, 0, 1}).Inverse();
  return {q.x, q.y, q.z, q.w};
}

}  // namespace plat
