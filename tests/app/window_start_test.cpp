// The window run's --play on the real scenes, with the headless player and
// the driver's swipe in place of the mouse.
#include "app/window_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/config.h"
#include "app/drag_look.h"
#include "app/driver/driver.h"
#include "app/scenes/scene_list.h"
#include "catalog/catalog_manager.h"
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

class PlayOnSphereTest : public testsupport::AppFixture {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<AppConfig> config = LoadAppConfig(std::string(AED360_CONFIG_DIR) + "/aed360.json", &error);
    ASSERT_TRUE(config) << error;
    eng::Input::Reset();
    engine.Install(std::make_unique<eng::NullAudio>());
    engine.readOnlyDataPath = AED360_ASSETS_DIR;
    RegisterScenes(engine, *config);
    engine.scenes().LoadImmediately("_0_SplashScreen");
    engine.Tick(1.0 / 60);  // the window starts the run after this frame
  }

  eng::Object* Camera() { return engine.Find("VrCamera"); }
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
  Frames(31);
  EXPECT_EQ(engine.scenes().CurrentName(), "_2_MainScene");
  ASSERT_TRUE(VrVideoCtrlEdit::i);
  EXPECT_EQ(VrVideoCtrlEdit::i->playlist, std::vector<std::string>{clip});
  auto* player = dynamic_cast<eng::SimulatedVideoPlayer*>(VrVideoCtrlEdit::i->Player());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->loadedPath(), clip);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time(), 0.5, 0.05);
  ASSERT_NE(Camera(), nullptr);
  EXPECT_NE(Camera()->GetComponent<DragLook>(), nullptr);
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
  vidtest::WriteBytes(damaged, vidtest::Bytes(100, 0x11));
  PlayOnSphere(engine, damaged);
  Frames(3);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "play: cannot play " + damaged + ": ")) << [&] {
    std::string all;
    for (const auto& e : log.Entries()) all += e.text + "\n";
    return all;
  }();
}

TEST_F(PlayOnSphereTest, ADragTurnsTheCamera) {
  auto* device = dynamic_cast<eng::HeadlessDevice*>(&engine.device());
  ASSERT_NE(device, nullptr);
  device->screenHeight = 600;  // 10 pixels a degree
  PlayOnSphere(engine, vidtest::WriteMp4(dir, "clip.mp4", 5));
  Frames(2);
  ASSERT_NE(Camera(), nullptr);
  ASSERT_EQ(Script("swipe 100 0 3\n"), 0) << out.str();
  // The picture follows the pointer: dragged right, the view turns left.
  auto* look = Camera()->GetComponent<DragLook>();
  EXPECT_NEAR(look->yaw(), -30, 1e-3);
  eng::Vec3 forward = Camera()->transform().Forward();
  EXPECT_NEAR(forward.x, -std::sin(30 * 3.14159265f / 180), 1e-3);
  ASSERT_EQ(Script("swipe 0 200 2\n"), 0) << out.str();  // dragged up: looking down
  EXPECT_NEAR(look->pitch(), 40, 1e-3);
  EXPECT_LT(Camera()->transform().Forward().y, 0);
}

struct LookCase {
  const char* name;
  int touches;
  eng::Vec2 delta;
  float yaw, pitch;
};

class DragLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(DragLookTest, TurnsByTheDragWithinThePitchLimit) {
  eng::Input::Reset();
  eng::Engine engine;
  auto device = std::make_unique<eng::HeadlessDevice>();
  device->screenHeight = 600;
  engine.Install(std::move(device));
  auto* look = engine.CreateObject("cam")->AddComponent<DragLook>();
  for (int f = 0; f < 2; ++f) {
    eng::Input::SetTouchCount(GetParam().touches);
    eng::Input::AddTouchDelta(GetParam().delta);
    engine.Tick(1.0 / 60);
    eng::Input::EndFrame();
  }
  EXPECT_NEAR(look->yaw(), GetParam().yaw, 1e-3);
  EXPECT_NEAR(look->pitch(), GetParam().pitch, 1e-3);
  eng::Input::Reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, DragLookTest,
                         testing::Values(LookCase{"NoTouchNoTurn", 0, {50, 50}, 0, 0},
                                         LookCase{"Left", 1, {-50, 0}, 10, 0},
                                         LookCase{"PitchStopsAbove", 1, {0, -600}, 0, -DragLook::kMaxPitchDegrees},
                                         LookCase{"PitchStopsBelow", 1, {0, 600}, 0, DragLook::kMaxPitchDegrees},
                                         LookCase{"YawWrapsRound", 1, {-1000, 0}, -160, 0}),
                         [](const testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace aed
