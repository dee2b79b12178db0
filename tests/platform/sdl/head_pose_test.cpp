// Covers src/platform/sdl/head_pose.cpp, src/platform/sdl/gyroscope.cpp.
// The head as the mouse, the arrow keys and a gyroscope turn it: pure
// functions, no window.
#include "platform/sdl/head_pose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/gyroscope.h"

namespace {

using plat::HeadAngles;

constexpr float kPi = 3.14159265f;

eng::Vec3 Forward(eng::Quat q) { return q * eng::Vec3{0, 0, 1}; }
eng::Vec3 Up(eng::Quat q) { return q * eng::Vec3{0, 1, 0}; }

void ExpectNear(eng::Vec3 a, eng::Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// Compares where two perpendicular axes end up, which fixes a rotation completely. Comparing
// components would fail for q and -q, though they are the same turn.
void ExpectSameRotation(eng::Quat a, eng::Quat b, const std::string& what) {
  ExpectNear(Forward(a), Forward(b), what + " (forward)");
  ExpectNear(Up(a), Up(b), what + " (up)");
}

TEST(HeadPose, PointerAndKeysTurnTheHead) {
  struct Case {
    const char* what;
    HeadAngles from;
    float dx, dy;          // pointer pixels, y down
    plat::ArrowKeys keys;  // held for `seconds`
    double seconds;
    HeadAngles to;
  };
  const plat::ArrowKeys none, right{.right = true}, up{.up = true}, down{.down = true},
      both{.left = true, .right = true};
  // The rows fix the scale at 0.2 degrees a pixel (450 pixels give 90) and 90 degrees a second for
  // keys. Positive pitch looks down and is held within 85 either way, while yaw wraps: 170 plus
  // 100 pixels is 190, which reads as -170.
  const Case cases[] = {
      {"drag right looks right", {}, 450, 0, none, 0, {90, 0}},
      {"drag left looks left", {}, -450, 0, none, 0, {-90, 0}},
      {"drag up looks up", {}, 0, -150, none, 0, {0, -30}},
      {"pitch stops short of straight down", {0, 80}, 0, 1000, none, 0, {0, 85}},
      {"pitch stops short of straight up", {}, 0, -1000, none, 0, {0, -85}},
      {"yaw goes on round", {170, 0}, 100, 0, none, 0, {-170, 0}},
      {"right key a second", {}, 0, 0, right, 1, {90, 0}},
      {"up key half a second", {}, 0, 0, up, 0.5, {0, -45}},
      {"down key held long", {}, 0, 0, down, 2, {0, 85}},
      {"left and right cancel", {10, 5}, 0, 0, both, 1, {10, 5}},
  };
  for (const Case& c : cases) {
    // Both steps run for every row; a row leaves one out by giving it no movement, or no keys and
    // zero seconds.
    HeadAngles h = plat::TurnByKeys(plat::TurnByPointer(c.from, c.dx, c.dy), c.keys, c.seconds);
    EXPECT_NEAR(h.yaw, c.to.yaw, 1e-3) << c.what;
    EXPECT_NEAR(h.pitch, c.to.pitch, 1e-3) << c.what;
  }
}

TEST(HeadPose, AnglesLookWhereTheySay) {
  ExpectNear(Forward(plat::RotationOf({90, 0})), {1, 0, 0}, "yaw 90");
  // A pitch of -30 raises the view: y is sin 30 = 0.5 and z is cos 30 = 0.866.
  ExpectNear(Forward(plat::RotationOf({0, -30})), {0, 0.5f, 0.8660254f}, "pitch -30");
  // Pitch is about the turned head's own right: yaw then pitch stays upright.
  ExpectNear(Forward(plat::RotationOf({90, -30})), {0.8660254f, 0.5f, 0}, "yaw 90 pitch -30");
  EXPECT_GT(Up(plat::RotationOf({90, -30})).y, 0);
}

TEST(HeadPose, RecentringTakesAwayOnlyTheHeading) {
  struct Case {
    const char* what;
    eng::Quat head;
    float heading;
  };
  // In the last two rows the forward axis is vertical and has no heading of its own. The head's up
  // axis still tells it: looking straight up it points backwards, looking straight down it points
  // along the heading.
  const Case cases[] = {
      {"level", plat::RotationOf({90, 0}), 90},
      {"looking up", plat::RotationOf({-120, -60}), -120},
      {"straight up", plat::RotationOf({45, 0}) * eng::Quat::AngleAxis(-90, {1, 0, 0}), 45},
      {"straight down", plat::RotationOf({-45, 0}) * eng::Quat::AngleAxis(90, {1, 0, 0}), -45},
  };
  for (const Case& c : cases) {
    ExpectSameRotation(plat::HeadingOf(c.head), eng::Quat::AngleAxis(c.heading, {0, 1, 0}), c.what);
    // What is left after recentring looks ahead, up or down, never sideways.
    const eng::Vec3 f = Forward(plat::HeadingOf(c.head).Inverse() * c.head);
    EXPECT_NEAR(f.x, 0, 1e-4) << c.what;
    // Straight up or down leaves f.z at zero, so rounding may take it slightly below.
    EXPECT_GE(f.z, -1e-4) << c.what;
  }
}

TEST(HeadPose, TheDeviceAttitudeTurnsTheHeadAsThePhoneTurns) {
  ExpectSameRotation(plat::HeadOfAttitude(eng::kUprightAttitude), {}, "upright: straight ahead");
  // The phone turned about its own axes at a quarter turn a second for a second.
  const float w = kPi / 2;
  // A hundred steps of 0.01 s make one second, so a rate of w adds up to 90 degrees.
  auto turned = [](float wx, float wy) {
    eng::Attitude a = eng::kUprightAttitude;
    for (int i = 0; i < 100; ++i) a = plat::Integrate(a, wx, wy, 0, 0.01);
    return plat::HeadOfAttitude(a);
  };
  // The sign is opposite to yaw: a positive rate about y ends at -x, while a yaw of 90 looks along
  // +x.
  ExpectNear(Forward(turned(0, w)), {-1, 0, 0}, "about its long side, to the left");
  ExpectNear(Forward(turned(w, 0)), {0, 1, 0}, "top tilted back: looking up");
  // AttitudeOfHead has to undo HeadOfAttitude for turned and tilted heads too, up to the pitch
  // limit of 85 degrees.
  for (HeadAngles h : {HeadAngles{}, HeadAngles{90, 0}, HeadAngles{-135, 40}, HeadAngles{10, -85}})
    ExpectSameRotation(plat::HeadOfAttitude(plat::AttitudeOfHead(plat::RotationOf(h))), plat::RotationOf(h),
                       "round trip " + std::to_string(h.yaw) + "," + std::to_string(h.pitch));
  const eng::Attitude upright = plat::AttitudeOfHead({});  // q and -q are the same turn
  EXPECT_NEAR(std::abs(upright.x * eng::kUprightAttitude.x + upright.w * eng::kUprightAttitude.w), 1, 1e-5);
}

}  // namespace
