// Covers src/experience/vr_video_ctrl_edit.cpp.
#include "experience/vr_video_ctrl_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/simulated_video_player.h"
#include "support/video_test_files.h"

using namespace eng;
using namespace vidtest;
using aed::VrVideoCtrlEdit;

namespace {

// Each test drives the adapter through its own engine, on a simulated player and small clips
// written to a temporary folder, so no time passes except through Tick().
class VrVideoCtrlEditTest : public ::testing::Test {
 protected:
  // The scene object that carries the player, then the adapter.
  VrVideoCtrlEdit* MakeAdapter(const std::string& name, bool autoPlay = false, std::vector<std::string> playlist = {}) {
    // The playlist is filled in only after AddComponent has returned, so the adapter cannot have
    // read it while being added; a test that depends on it ticks or calls RestartVideo() first.
    Object* o = engine.CreateObject(name);
    auto* player = o->AddComponent<SimulatedVideoPlayer>();
    player->autoPlay = autoPlay;
    // Collects the messages the player itself raises, so a test can tell a player error from a
    // line in the log.
    player->errorReceived.Add(this, [this](VideoPlayer360*, const std::string& m) { errors.push_back(m); });
    auto* ctrl = o->AddComponent<VrVideoCtrlEdit>();
    ctrl->playlist = std::move(playlist);
    return ctrl;
  }
  SimulatedVideoPlayer* PlayerOf(VrVideoCtrlEdit* c) { return dynamic_cast<SimulatedVideoPlayer*>(c->Player()); }
  void Run(double seconds, double dt = 0.1) {
    // The 1e-9 absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which without the
    // margin would give Run(1) an eleventh tick.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.Tick(dt);
  }

  // Declared before the engine, so it is built first and destroyed last.
  LogCapture log;
  Engine engine;
  TempDir dir;
  std::vector<std::string> errors;
};

TEST_F(VrVideoCtrlEditTest, FindsThePlayerOnItsObjectAndBecomesTheLiveInstance) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  EXPECT_EQ(c->Player(), c->GetComponent<VideoPlayer360>());
  EXPECT_EQ(VrVideoCtrlEdit::i.get(), c);
  EXPECT_FALSE(c->isVideoPlaying());
}

TEST_F(VrVideoCtrlEditTest, ASecondAdapterLogsAndRemovesItsOwnObject) {
  VrVideoCtrlEdit* first = MakeAdapter("VideoPlayer");
  VrVideoCtrlEdit* second = MakeAdapter("Copy");
  // Taken before the tick because the raw pointer dangles once the object is gone, while the Ref
  // then tests false.
  Ref<Object> copy(&second->object());
  // The message is there as soon as the component has been added; the object's removal is checked
  // only after a tick.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Double instance of VrVideoCtrlEdit found!  on object : Copy"));
  engine.Tick(0.1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(engine.Find("Copy"), nullptr);
  EXPECT_EQ(VrVideoCtrlEdit::i.get(), first);
}

TEST_F(VrVideoCtrlEditTest, AnAdapterOfADestroyedSceneDoesNotCount) {
  VrVideoCtrlEdit* old = MakeAdapter("VideoPlayer");
  engine.Destroy(&old->object());
  engine.Tick(0.1);
  EXPECT_FALSE(VrVideoCtrlEdit::i);
  VrVideoCtrlEdit* next = MakeAdapter("VideoPlayer");
  EXPECT_FALSE(log.Contains("Double instance"));
  EXPECT_EQ(VrVideoCtrlEdit::i.get(), next);
}

TEST_F(VrVideoCtrlEditTest, OnlyTheLastRegisteredCallbackRunsAtTheEnd) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  std::vector<std::string> calls;
  // The clip's end must give exactly one call, so a later registration replaces the earlier one
  // instead of joining it.
  c->RegisterOnEndEvent([&] { calls.push_back("first"); });
  c->RegisterOnEndEvent([&] { calls.push_back("second"); });
  c->Player()->LoadVideo(WriteMp4(dir, "v.mp4", 1.0), true);
  Run(1.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(VrVideoCtrlEditTest, EndWithoutACallbackDoesNothing) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  c->Player()->LoadVideo(WriteMp4(dir, "v.mp4", 0.5), true);
  Run(1);
  EXPECT_FALSE(c->isVideoPlaying());
}

TEST_F(VrVideoCtrlEditTest, ListensToTheEndOnlyWhileActive) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  int ends = 0;
  c->RegisterOnEndEvent([&] { ++ends; });
  // Disabling takes the adapter's listener off the player but keeps the registered callback, which
  // still runs after re-enabling.
  c->SetEnabled(false);
  EXPECT_EQ(c->Player()->endReached.ListenerCount(), 0u);
  c->SetEnabled(true);
  c->Player()->LoadVideo(WriteMp4(dir, "v.mp4", 0.5), true);
  Run(1);
  EXPECT_EQ(ends, 1);
  // A single listener shows that switching off and on does not pile up subscriptions.
  EXPECT_EQ(c->Player()->endReached.ListenerCount(), 1u);
}

TEST_F(VrVideoCtrlEditTest, PauseStopsPlayingInTheSameFrame) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  c->Player()->LoadVideo(WriteMp4(dir, "v.mp4", 10.0), true);
  Run(0.5);
  ASSERT_TRUE(c->isVideoPlaying());
  // No tick comes between the call and the check, so the pause has to show at once; the same holds
  // for PlayVideo() below.
  c->PauseVideo();
  EXPECT_FALSE(c->isVideoPlaying());
  const double held = c->Player()->time();
  Run(0.5);
  EXPECT_EQ(c->Player()->time(), held);
  c->PlayVideo();
  EXPECT_TRUE(c->isVideoPlaying());
}

TEST_F(VrVideoCtrlEditTest, WithoutAutoPlayNothingIsLoaded) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer", false, {WriteMp4(dir, "v.mp4", 3.0)});
  Run(0.5);
  EXPECT_FALSE(c->isVideoPlaying());
  EXPECT_TRUE(PlayerOf(c)->loadedPath().empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(VrVideoCtrlEditTest, AutoPlayStartsThePlaylistEntryBeforeTheFirstFrame) {
  const std::string first = WriteMp4(dir, "a.mp4", 3.0);
  // The clips differ in length, so 3.0 confirms which entry was loaded.
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer", true, {first, WriteMp4(dir, "b.mp4", 4.0)});
  engine.Tick(0.1);
  EXPECT_TRUE(c->isVideoPlaying());
  EXPECT_EQ(PlayerOf(c)->loadedPath(), first);
  EXPECT_DOUBLE_EQ(c->Player()->length(), 3.0);
}

TEST_F(VrVideoCtrlEditTest, GetVideoGivesTheEntryAtTheIndexOrNone) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  EXPECT_EQ(c->GetVideo(), std::nullopt);
  c->playlist = {"a", "b"};
  EXPECT_EQ(c->GetVideo(), "a");
  c->videoIndex = 1;
  EXPECT_EQ(c->GetVideo(), "b");
  // One past the last entry; the index is signed, so the negative side is checked too.
  c->videoIndex = 2;
  EXPECT_EQ(c->GetVideo(), std::nullopt);
  c->videoIndex = -1;
  EXPECT_EQ(c->GetVideo(), std::nullopt);
}

TEST_F(VrVideoCtrlEditTest, RestartPlaysFromTheStart) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer", false, {WriteMp4(dir, "v.mp4", 5.0)});
  // With auto-play off, this first call is what loads the clip; the second then rewinds it from
  // about 2 s, and time() is exactly 0 as no tick follows.
  c->RestartVideo();
  Run(2);
  c->RestartVideo();
  EXPECT_TRUE(c->isVideoPlaying());
  EXPECT_EQ(c->Player()->time(), 0);
}

TEST_F(VrVideoCtrlEditTest, RestartWithAnEmptyPlaylistIsThePlayersError) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  c->RestartVideo();
  engine.Tick(0.1);
  EXPECT_FALSE(c->isVideoPlaying());
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(VrVideoCtrlEditTest, SetsTheVolumeOfTheFirstAudioTrack) {
  VrVideoCtrlEdit* c = MakeAdapter("VideoPlayer");
  c->SetAudioVolume(0.3f);
  // 0.3f widened to double is about 0.3000000119, hence the tolerance; track 1 keeps its full
  // volume.
  EXPECT_NEAR(c->Player()->GetAudioVolume(0), 0.3, 1e-6);
  EXPECT_EQ(c->Player()->GetAudioVolume(1), 1.0);
}

}  // namespace
