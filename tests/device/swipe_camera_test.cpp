// Covers src/device/swipe_camera.cpp.
// The phone's look control on the virtual clock: swipes on the video sphere,
// the gyroscope with its one-time calibration, and when neither acts.
#include "device/swipe_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/main_manager.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/ui_input.h"
#include "engine/video_player.h"
#include "experience/vr_video_ctrl_edit.h"
#include "support/video_test_files.h"

namespace aed {
namespace {

constexpr float kDeg = 3.14159265358979f / 180;
constexpr int kWidth = 1000, kHeight = 500;

// Turned from the front: yaw about the vertical, pitch positive upwards.
float Yaw(eng::Quat q) {
  eng::Vec3 f = q * eng::Vec3{0, 0, 1};
  return std::atan2(f.x, f.z) / kDeg;
}
float PitchUp(eng::Quat q) {
  eng::Vec3 f = q * eng::Vec3{0, 0, 1};
  return std::asin(std::clamp(f.y, -1.0f, 1.0f)) / kDeg;
}

// The phone held upright, then turned by `degrees` about the vertical
// (anticlockwise seen from above), as the device's attitude reports it.
eng::Attitude Upright(float degrees) {
  eng::Quat q = eng::Quat::AngleAxis(degrees, {0, 0, 1}) * eng::Quat::AngleAxis(90, {1, 0, 0});
  return {q.x, q.y, q.z, q.w};
}

class SwipeCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Input::Reset();
    auto d = std::make_unique<eng::HeadlessDevice>();
    d->screenWidth = kWidth;
    d->screenHeight = kHeight;
    d->hasGyroscope = true;
    device = d.get();
    engine.Install(std::move(d));
    main = engine.CreateObject("MainManager")->AddComponent<MainManager>();
    main->SetCurrIsGyro(false);  // the tests that look by gyroscope turn it on
    video = engine.CreateObject("VideoPlayer");
    video->transform().localRotation = eng::Quat::AngleAxis(40, {0, 1, 0});
    player = eng::AddVideoPlayer(*video);
    sphere = engine.CreateObject("VideoSphere");
    player->videoSphere = sphere;
    adapter = video->AddComponent<VrVideoCtrlEdit>();
    look = video->AddComponent<SwipeCamera>();
    look->videoPlayerCtrl = adapter;
    look->session = main;
    adapter->playlist = {vidtest::WriteMp4(dir, "clip.mp4", 60)};
    adapter->RestartVideo();
    Frame();
  }
  void TearDown() override { eng::Input::Reset(); }

  // One frame; a touch moving (dx, dy) pixels when touching.
  void Frame(bool touching = false, eng::Vec2 delta = {}) {
    eng::Input::SetTouchCount(touching ? 1 : 0);
    if (touching) eng::Input::AddTouchDelta(delta);
    engine.Tick(1.0 / 60);
    eng::Input::EndFrame();
  }
  void Swipe(eng::Vec2 perFrame, int frames) {
    for (int f = 0; f < frames; ++f) Frame(true, perFrame);
  }
  void Seconds(double s) {
    for (int f = 0; f < int(s * 60 + 0.5); ++f) Frame();
  }

  vidtest::TempDir dir;
  eng::Engine engine;
  eng::HeadlessDevice* device = nullptr;
  MainManager* main = nullptr;
  eng::Object* video = nullptr;
  eng::Object* sphere = nullptr;
  eng::VideoPlayer360* player = nullptr;
  VrVideoCtrlEdit* adapter = nullptr;
  SwipeCamera* look = nullptr;
};

struct SwipeCase {
  const char* name;
  RotationAxes axes;
  eng::Vec2 perFrame;
  int frames;
  float rotationY;  // after the swipe
  float sphereYaw;  // the sphere's turn from this object's heading (40)
  float spherePitch;
};

class SwipeTable : public SwipeCameraTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTable, TurnsTheSphereWithinTheLimits) {
  const SwipeCase& c = GetParam();
  look->axes = c.axes;
  const eng::Quat before = sphere->transform().localRotation;
  Swipe(c.perFrame, c.frames);
  EXPECT_NEAR(look->rotationY, c.rotationY, 1e-3);
  const eng::Quat after = sphere->transform().localRotation;
  if (c.axes == RotationAxes::MouseX) {
    // Only turned about its own vertical from where it was.
    EXPECT_NEAR(Yaw(before.Inverse() * after), c.sphereYaw, 1e-2);
  } else {
    // Its heading follows this object's, plus the swipe's turn.
    EXPECT_NEAR(std::remainder(Yaw(after) - 40 - c.sphereYaw, 360.0f), 0, 1e-2);
    EXPECT_NEAR(PitchUp(after), c.spherePitch, 1e-2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwipeTable,
    ::testing::Values(
        // A finger moving up the whole height tilts 30 degrees: the sphere's
        // front goes down, the view up.
        SwipeCase{"UpTheWholeHeight", RotationAxes::MouseXAndY, {0, kHeight / 4.0f}, 4, -30, 0, -30},
        SwipeCase{"PitchStopsAtTheTop", RotationAxes::MouseXAndY, {0, kHeight}, 3, -60, 0, -60},
        SwipeCase{"PitchStopsAtTheBottom", RotationAxes::MouseXAndY, {0, -float(kHeight)}, 5, 60, 0, 60},
        // Right across the whole width: -30 degrees, adding up frame by frame.
        SwipeCase{"AcrossTheWholeWidth", RotationAxes::MouseXAndY, {kWidth / 5.0f, 0}, 5, 0, -30, 0},
        SwipeCase{"HorizontalOnly", RotationAxes::MouseX, {kWidth / 3.0f, 0}, 3, 0, -30, 0},
        SwipeCase{"HorizontalOnlyIgnoresVertical", RotationAxes::MouseX, {0, kHeight}, 2, 0, 0, 0},
        SwipeCase{"VerticalOnlyIgnoresHorizontal", RotationAxes::MouseY, {kWidth, 0}, 2, 0, 0, 0}),
    [](const ::testing::TestParamInfo<SwipeCase>& i) { return std::string(i.param.name); });

// 90 degrees a second, as the swipe that way: a third of a second held is
// the 30 degrees of a swipe across the whole screen.
TEST_F(SwipeCameraTest, HeldArrowKeysTurnTheViewAsASwipeThatWay) {
  auto hold = [this](eng::Key key, int frames) {
    eng::Input::PressKey(key);
    for (int f = 0; f < frames; ++f) Frame();
    eng::Input::ReleaseKey(key);
    Frame();
  };
  hold(eng::Key::UpArrow, 20);
  EXPECT_NEAR(look->rotationY, -30, 1e-2) << "as a finger moving up the whole height";
  EXPECT_NEAR(PitchUp(sphere->transform().localRotation), -30, 1e-2);
  hold(eng::Key::DownArrow, 20);
  EXPECT_NEAR(look->rotationY, 0, 1e-2);
  hold(eng::Key::RightArrow, 20);
  EXPECT_NEAR(std::remainder(Yaw(sphere->transform().localRotation) - 40 + 30, 360.0f), 0, 1e-2)
      << "as a finger moving right across the whole width";
  hold(eng::Key::LeftArrow, 20);
  EXPECT_NEAR(std::remainder(Yaw(sphere->transform().localRotation) - 40, 360.0f), 0, 1e-2);
  main->currentDevice = DeviceT::Cardboard;
  hold(eng::Key::LeftArrow, 20);
  EXPECT_NEAR(std::remainder(Yaw(sphere->transform().localRotation) - 40, 360.0f), 0, 1e-2)
      << "the viewer turns the head itself";
}

TEST_F(SwipeCameraTest, TheGyroscopeIsCalibratedOnceToTheStartingHeading) {
  main->SetCurrIsGyro(true);
  device->attitude = Upright(0);  // converted heading 180
  EXPECT_TRUE(device->GyroscopeEnabled());
  EXPECT_EQ(device->TargetFrameRate(), 60);
  Seconds(0.5);
  // Uncalibrated, the object drifts towards the phone's own heading.
  EXPECT_FLOAT_EQ(look->_calibrationYAngle, 0);
  EXPECT_GT(std::fabs(std::remainder(Yaw(video->transform().rotation()) - 40, 360.0f)), 20);
  Seconds(0.6);
  // Calibrated: the phone's heading now means the scene's starting one, at once.
  EXPECT_NEAR(look->_calibrationYAngle, 180 - 40, 1e-2);
  EXPECT_NEAR(Yaw(video->transform().rotation()), 40, 1e-2);
  EXPECT_NEAR(PitchUp(video->transform().rotation()), 0, 1e-2);
  EXPECT_FLOAT_EQ(look->_smoothing, 0.1f);

  // Turning the phone 30 degrees to the left turns the view there, smoothed.
  device->attitude = Upright(30);
  Frame();
  const float firstStep = Yaw(video->transform().rotation());
  EXPECT_GT(firstStep, 30);
  EXPECT_LT(firstStep, 40);
  Seconds(3);
  EXPECT_NEAR(Yaw(video->transform().rotation()), 10, 0.05);
  EXPECT_NEAR(look->_calibrationYAngle, 140, 1e-2);  // never again
}

TEST_F(SwipeCameraTest, CalibrationBeforeAnyGyroscopeFrameCorrectsByTheStartingHeading) {
  player->Pause();
  main->SetCurrIsGyro(true);
  Seconds(1.2);
  EXPECT_FLOAT_EQ(look->_appliedGyroYAngle, 0);
  EXPECT_NEAR(look->_calibrationYAngle, -40, 1e-3);
}

TEST_F(SwipeCameraTest, ATouchTakesPrecedenceOverTheGyroscope) {
  main->SetCurrIsGyro(true);
  device->attitude = Upright(0);
  Seconds(1.2);
  const eng::Quat settled = video->transform().rotation();
  device->attitude = Upright(60);
  for (int f = 0; f < 30; ++f) Frame(true, {0, 0});
  EXPECT_NEAR(Yaw(video->transform().rotation()), Yaw(settled), 1e-3);
  Frame();  // released: the gyroscope applies again
  EXPECT_LT(Yaw(video->transform().rotation()), Yaw(settled) - 1);
}

TEST_F(SwipeCameraTest, NothingMovesWhileThePlayerIsPausedOrInTheViewer) {
  main->SetCurrIsGyro(true);
  device->attitude = Upright(0);
  Seconds(1.2);
  for (bool viewer : {false, true}) {
    SCOPED_TRACE(viewer ? "viewer mode" : "paused");
    if (viewer) {
      player->Play();
      main->currentDevice = DeviceT::Cardboard;
    } else {
      player->Pause();
    }
    const eng::Quat object = video->transform().rotation(), sphereBefore = sphere->transform().rotation();
    device->attitude = Upright(90);
    Seconds(0.5);
    Swipe({kWidth / 2.0f, kHeight / 2.0f}, 3);
    EXPECT_NEAR(Yaw(video->transform().rotation()), Yaw(object), 1e-4);
    EXPECT_NEAR(Yaw(sphere->transform().rotation()), Yaw(sphereBefore), 1e-4);
    EXPECT_NEAR(PitchUp(sphere->transform().rotation()), PitchUp(sphereBefore), 1e-4);
    EXPECT_FLOAT_EQ(look->rotationY, 0);
    device->attitude = Upright(0);
  }
}

TEST_F(SwipeCameraTest, WithTheGyroscopeSettingOffOnlySwipesLook) {
  main->SetCurrIsGyro(false);
  device->attitude = Upright(90);
  const eng::Quat object = video->transform().rotation();
  Seconds(1.5);
  EXPECT_NEAR(Yaw(video->transform().rotation()), Yaw(object), 1e-4);
  Swipe({0, kHeight / 2.0f}, 1);
  EXPECT_NEAR(look->rotationY, -15, 1e-3);
}

}  // namespace
}  // namespace aed
