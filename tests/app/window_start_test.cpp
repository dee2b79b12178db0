// Covers src/app/window_start.cpp, src/app/config.cpp, src/app/driver/driver.cpp, src/app/scenes/scene_list.cpp.
// The window run's --play on the real scenes, with the headless player and
// the driver's swipe in place of the mouse.
#include "app/window_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/config.h"
#include "app/driver/driver.h"
#include "app/scenes/scene_list.h"
#include "catalog/catalog_manager.h"
#include "device/swipe_camera.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/simulated_video_player.h"
#include "engine/ui_input.h"
#include "experience/vr_video_ctrl_edit.h"
#include "support/app_fixture.h"
#include "support/video_test_files.h"

namespace aed {
namespace {

// Brings the engine up to the first frame of the splash scene, the state in which PlayOnSphere is
// called. The tests then step the frames themselves, so what they see depends on frame counts and
// not on real time.
class PlayOnSphereTest : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<AppConfig> config = LoadAppConfig(std::string(AED360_CONFIG_DIR) + "/aed360.json", &error);
    ASSERT_TRUE(config) << error;
    // Input is reached through static calls and outlives a single engine, so it is cleared before
    // the scenes of this test exist.
    eng::Input::Reset();
    engine.Install(std::make_unique<eng::NullAudio>());
    // The data path and the scene list must be in place before the first scene is loaded by its
    // name.
    engine.readOnlyDataPath = AED360_ASSETS_DIR;
    RegisterScenes(engine, *config);
    engine.scenes().LoadImmediately("_0_SplashScreen");
    engine.Tick(1.0 / 60);  // the window starts the run after this frame
  }

  // Runs driver commands against the fixture's engine and returns the driver's status, 0 for
  // success. Both output streams lead to out, so a failing assertion can print what the driver
  // said.
  int Script(const std::string& text) {
    driver::ParsedScript s = driver::ParseScript(text);
    EXPECT_FALSE(s.error);
    driver::Driver d(engine, log, {}, out, out);
    return d.Run(s.commands);
  }

  vidtest::TempDir dir{"clips"};
  std::ostringstream out;
};

TEST_F(PlayOnSphereTest, TheExperienceScenePlaysTheFileAlone) {
  const std::string clip = vidtest::WriteMp4(dir, "clip.mp4", 5);
  PlayOnSphere(engine, clip);
  // With frames of 1/60 s as in SetUp, 31 of them last about 0.517 s, which puts the player close
  // to 0.5 s. The tolerance of 0.05 s equals three such frames and leaves room for those spent on
  // loading.
  Frames(31);
  EXPECT_EQ(engine.scenes().CurrentName(), "_2_MainScene");
  ASSERT_TRUE(VrVideoCtrlEdit::i);
  EXPECT_EQ(VrVideoCtrlEdit::i->playlist, std::vector<std::string>{clip});
  // The loaded path and the clock are read from the simulated player, so a different player behind
  // Player() stops the test here instead of giving meaningless values.
  auto* player = dynamic_cast<eng::SimulatedVideoPlayer*>(VrVideoCtrlEdit::i->Player());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->loadedPath(), clip);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5, 0.05);
  ASSERT_NE(engine.Find("VideoPlayer"), nullptr);
  EXPECT_NE(engine.Find("VideoPlayer")->GetComponent<SwipeCamera>(), nullptr);
  for (const auto& e : log.Entries()) EXPECT_NE(e.level, eng::LogLevel::Error) << e.text;

  // Leaving and coming back is the flow's business: no second playlist.
  engine.scenes().Load("_1_Menu");
  Frames(2);
  engine.scenes().Load("_2_MainScene");
  Frames(2);
  ASSERT_TRUE(VrVideoCtrlEdit::i);
  EXPECT_TRUE(VrVideoCtrlEdit::i->playlist.empty());
}

TEST_F(PlayOnSphereTest, AVideoThatCannotBePlayedIsAnError) {
  const std::string damaged = dir.At("damaged.mp4");
  // The file does exist, so the error has to come from its content and not from a missing path.
  vidtest::WriteBytes(damaged, vidtest::Bytes(100, 0x11));
  PlayOnSphere(engine, damaged);
  Frames(3);
  // The expected text ends with a colon and a space, so the message must go on after the path. The
  // lambda that collects the log runs only if the check fails.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "play: cannot play " + damaged + ": ")) << [&] {
    std::string all;
    for (const auto& e : log.Entries()) all += e.text + "\n";
    return all;
  }();
}

TEST_F(PlayOnSphereTest, ADragTurnsTheVideoSphere) {
  auto* device = dynamic_cast<eng::HeadlessDevice*>(&engine.device());
  ASSERT_NE(device, nullptr);
  // The expected angle rests on this width: 300 times the 3 in the swipe command makes 900, one
  // full width.
  device->screenWidth = 900;
  device->screenHeight = 600;
  PlayOnSphere(engine, vidtest::WriteMp4(dir, "clip.mp4", 5));
  Frames(2);
  eng::Object* sphere = engine.Find("VideoSphere");
  ASSERT_NE(sphere, nullptr);
  // A drag across the whole width turns the sphere 30 degrees the other way.
  ASSERT_EQ(Script("swipe 300 0 3\n"), 0) << out.str();
  // The sphere's forward axis is turned by its rotation and the angle read from x and z. A front
  // of (-0.5, 0, 0.866) gives atan2(-0.5, 0.866), which is -30 degrees.
  eng::Vec3 front = sphere->transform().rotation() * eng::Vec3{0, 0, 1};
  EXPECT_NEAR(std::atan2(front.x, front.z) * 180 / 3.14159265f, -30, 1e-2);
}

}  // namespace
}  // namespace aed
