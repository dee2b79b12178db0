#pragma once
#include "engine/device.h"
#include "engine/math.h"

namespace plat {

// Where a head driven by the mouse or the arrow keys looks, in degrees: yaw
// about the world's up axis (positive: to the right, unbounded, kept within
// -180..180), pitch about the head's own right axis (positive: down), held
// within +-kMaxHeadPitch so that the view never turns over.
struct HeadAngles {
  float yaw = 0, pitch = 0;
};

inline constexpr float kMaxHeadPitch = 85;
// A drag across 1800 pixels (a wide window) turns the head once round.
inline constexpr float kHeadDegreesPerPixel = 0.2f;
inline constexpr float kHeadKeyDegreesPerSecond = 90;

// The arrow keys held down.
struct ArrowKeys {
  bool left = false, right = false, up = false, down = false;
  bool Any() const { return left || right || up || down; }
};

// A pointer moving (dx, dy) window pixels, y down: right looks right, up looks up.
HeadAngles TurnByPointer(HeadAngles head, float dx, float dy);
// The held keys over dt seconds.
HeadAngles TurnByKeys(HeadAngles head, ArrowKeys keys, double dt);
eng::Quat RotationOf(HeadAngles head);

// The heading of a rotation (the turn about the up axis that points its
// forward where the rotation does, level): what recentring takes away.
eng::Quat HeadingOf(eng::Quat rotation);

// A device attitude as a head rotation in the scene's frame: the same
// conversion as the phone's look (180 degrees about the device's z, then 90
// about the scene's x), less the half turn that puts the upright device's
// back camera straight ahead. The upright attitude is the identity.
eng::Quat HeadOfAttitude(eng::Attitude attitude);
// The attitude a device would have to report for the head to look that way.
eng::Attitude AttitudeOfHead(eng::Quat head);

}  // namespace plat
