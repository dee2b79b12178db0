// Covers src/engine/engine.cpp, src/engine/simulated_video_player.cpp, src/engine/video_clip.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/simulated_video_player.h"
#include "engine/video_clip.h"
#include "support/video_test_files.h"

using namespace eng;
using namespace vidtest;

namespace {

// Runs the simulated video player against a short generated clip and follows its clock, its end
// and error events, and its requests for frames as the engine ticks. SetUp subscribes to both
// events and records what arrives, and Run advances the engine in equal steps. Loading, playing,
// pausing and seeking take effect within the call, while ends and errors arrive during a later
// tick. The last tests cover volume limits, the choice of player factory and the keyed event list.
class SimulatedPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = engine.CreateObject("Player")->AddComponent<SimulatedVideoPlayer>();
    player->endReached.Add(this, [this](VideoPlayer360* p) {
      EXPECT_EQ(p, player);
      ++ends;
    });
    player->errorReceived.Add(this, [this](VideoPlayer360*, const std::string& m) { errors.push_back(m); });
    clip = WriteMp4(dir, "clip.mp4", 2.0);
  }
  void Run(double seconds, double dt = 0.1) {
    // The slack keeps rounding from adding a frame: ten sums of 0.1 give 0.9999999999999999, which
    // is below 1, and Run(1) would otherwise tick eleven times.
    for (double t = 0; t < seconds - 1e-9; t += dt) engine.Tick(dt);
  }

  Engine engine;
  TempDir dir;
  std::string clip;
  SimulatedVideoPlayer* player = nullptr;
  int ends = 0;
  std::vector<std::string> errors;
};

TEST_F(SimulatedPlayerTest, NothingPlaysBeforeALoad) {
  player->Play();
  player->SetTime(1);
  Run(0.5);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  EXPECT_EQ(player->length(), 0);
}

TEST_F(SimulatedPlayerTest, ClockFollowsTheFramesWhilePlaying) {
  player->LoadVideo(clip, true);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
  Run(0.5);
  EXPECT_NEAR(player->time(), 0.5, 1e-9);

  player->Pause();
  EXPECT_FALSE(player->isPlaying());  // at once, not a frame later
  Run(0.5);
  EXPECT_NEAR(player->time(), 0.5, 1e-9);

  player->Play();
  Run(0.3);
  EXPECT_NEAR(player->time(), 0.8, 1e-9);
}

TEST_F(SimulatedPlayerTest, LoadWithoutPlayHoldsAtTheStart) {
  player->LoadVideo(clip, false);
  Run(0.5);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
}

TEST_F(SimulatedPlayerTest, EndIsRaisedOnceAndPlayThenStartsOver) {
  player->LoadVideo(clip, true);
  Run(3);
  // Three seconds run a full second past the end, so an end raised on each further frame would
  // show up here as more than 1.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 2.0);

  // The end has already been raised, so Play starts over from 0.
  player->Play();
  EXPECT_EQ(player->time(), 0);
  Run(1);
  EXPECT_TRUE(player->isPlaying());
  Run(1.5);
  EXPECT_EQ(ends, 2);
}

TEST_F(SimulatedPlayerTest, SeekingIsClampedAndASeekToTheEndEndsOnlyWhilePlaying) {
  player->LoadVideo(clip, false);
  player->SetTime(-3);
  EXPECT_EQ(player->time(), 0);
  player->SetTime(99);
  EXPECT_DOUBLE_EQ(player->time(), 2.0);
  Run(0.5);
  EXPECT_EQ(ends, 0);  // held at the end: no end until it plays

  // The end has not been raised yet at this position, so Play does not rewind: if it went back to
  // 0, one tick of 0.1 could not reach the end at 2.
  player->Play();
  engine.Tick(0.1);
  EXPECT_EQ(ends, 1);

  player->SetTime(1.5);  // back from the end: it may end again
  player->Play();
  Run(1);
  EXPECT_EQ(ends, 2);
}

TEST_F(SimulatedPlayerTest, StopRewindsAndKeepsTheVideo) {
  player->LoadVideo(clip, true);
  Run(1);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  player->Play();
  Run(0.5);
  EXPECT_NEAR(player->time(), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
}

TEST_F(SimulatedPlayerTest, DeactivatingThePlayerPausesIt) {
  player->LoadVideo(clip, true);
  Run(0.5);
  player->object().SetActive(false);
  player->object().SetActive(true);
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SimulatedPlayerTest, FilesItCannotOpenRaiseTheErrorOnTheNextFrame) {
  const std::string garbage = dir.At("garbage.mp4");
  WriteBytes(garbage, Bytes(1000, 0x5A));
  const std::string cases[] = {dir.At("missing.mp4"), garbage, ""};
  for (const std::string& path : cases) {
    errors.clear();
    player->LoadVideo(path, true);
    // A failed load is held until the next tick, so listeners are not entered from inside
    // LoadVideo.
    EXPECT_TRUE(errors.empty()) << "raised inside the call: " << path;
    EXPECT_FALSE(player->isPlaying()) << path;
    engine.Tick(0.1);
    ASSERT_EQ(errors.size(), 1u) << path;
    if (!path.empty()) {
      EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    }
    player->Play();
    Run(0.3);
    EXPECT_FALSE(player->isPlaying()) << path;
    EXPECT_EQ(errors.size(), 1u) << "raised once: " << path;
  }
}

// A window that sleeps between frames still advances a playing player and
// reports a failed load.
TEST_F(SimulatedPlayerTest, APlayingPlayerAndAPendingErrorAskForFrames) {
  // More than 1e9 seconds stands for no work in sight; the exact value is not relied on.
  auto idle = [&] { return engine.SecondsUntilWork() > 1e9; };
  engine.Tick(0.1);
  ASSERT_TRUE(idle());
  player->LoadVideo(dir.At("missing.mp4"), true);
  EXPECT_FALSE(idle());
  engine.Tick(0.1);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(idle());

  player->LoadVideo(clip, true);
  for (int i = 0; i < 3; ++i) {
    engine.Tick(0.1);
    EXPECT_FALSE(idle());
  }
  player->Pause();
  engine.Tick(0.1);
  EXPECT_TRUE(idle());
  player->Play();
  EXPECT_FALSE(idle());
  // 0.3 s were played before the pause, so 2.0 s more passes the end of the 2 s clip.
  Run(2.0);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(idle()) << "an ended video needs no frames";
}

TEST_F(SimulatedPlayerTest, ALaterGoodLoadDropsAnUnreportedFailure) {
  player->LoadVideo(dir.At("missing.mp4"), true);
  // No tick separates the loads, so the first failure is still waiting when this one succeeds and
  // discards it.
  player->LoadVideo(clip, true);
  engine.Tick(0.1);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(SimulatedPlayerTest, AListenerMayLoadAgainFromTheErrorEvent) {
  // A second listener under its own key, leaving the fixture's in place. It relies on running
  // after that one: errors already holds the first message, so the size is 1, and a failing
  // fallback would make it 2 and not be retried again.
  player->errorReceived.Add(&errors, [this](VideoPlayer360* p, const std::string&) {
    if (errors.size() == 1) p->LoadVideo(clip, true);  // the fallback copy
  });
  player->LoadVideo(dir.At("missing.mp4"), true);
  engine.Tick(0.1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing.mp4"), std::string::npos);
  EXPECT_TRUE(player->isPlaying());
  Run(0.5);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SimulatedPlayerTest, ClipsAreOpenedFromTheirFileAndANullClipIsAnError) {
  VideoClip c{"clip.mp4", clip};
  player->LoadClip(&c, true);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->length(), 2.0);
  // The null clip replaces the one that is playing: playback stops at once and the error follows
  // on the next tick.
  player->LoadClip(nullptr, true);
  EXPECT_FALSE(player->isPlaying());
  engine.Tick(0.1);
  EXPECT_EQ(errors.size(), 1u);
}

TEST(VideoPlayerVolume, IsClampedPerTrackAndIgnoresUnknownTracks) {
  Engine engine;
  auto* player = engine.CreateObject("Player")->AddComponent<SimulatedVideoPlayer>();
  EXPECT_EQ(player->GetAudioVolume(0), 1.0);
  player->SetAudioVolume(0, 0.25);
  player->SetAudioVolume(1, 7);
  player->SetAudioVolume(2, -1);
  player->SetAudioVolume(-1, 0.5);
  // kAudioTracks is one past the last valid index, as tracks count from 0.
  player->SetAudioVolume(VideoPlayer360::kAudioTracks, 0.5);
  EXPECT_EQ(player->GetAudioVolume(0), 0.25);
  EXPECT_EQ(player->GetAudioVolume(1), 1.0);
  EXPECT_EQ(player->GetAudioVolume(2), 0.0);
}

TEST(VideoPlayerFactory, ChoosesTheBackEndAndTheDriverFindsTheLivePlayer) {
  Engine engine;
  EXPECT_EQ(FindLiveVideoPlayer(engine), nullptr);
  Object* o = engine.CreateObject("Player");
  EXPECT_NE(dynamic_cast<SimulatedVideoPlayer*>(AddVideoPlayer(*o)), nullptr);

  struct Marked : SimulatedVideoPlayer {};
  struct MarkedPlayers : VideoPlayerFactory {
    VideoPlayer360* AddPlayer(Object& obj) override { return obj.AddComponent<Marked>(); }
  };
  engine.Install(std::make_unique<MarkedPlayers>());
  Object* other = engine.CreateObject("Other");
  EXPECT_NE(dynamic_cast<Marked*>(AddVideoPlayer(*other)), nullptr);
  engine.Install(std::unique_ptr<VideoPlayerFactory>());  // the simulated one again
  EXPECT_NE(dynamic_cast<SimulatedVideoPlayer*>(AddVideoPlayer(*engine.CreateObject("Third"))), nullptr);
  // Marked derives from SimulatedVideoPlayer, so the cast above would succeed for it too; this
  // check rules it out.
  EXPECT_EQ(dynamic_cast<Marked*>(engine.Find("Third")->GetComponent<VideoPlayer360>()), nullptr);

  EXPECT_EQ(FindLiveVideoPlayer(engine), o->GetComponent<VideoPlayer360>());
  engine.Destroy(o);
  // No tick follows Destroy, so the search must already pass over a player whose object is marked
  // for destruction.
  EXPECT_EQ(FindLiveVideoPlayer(engine), other->GetComponent<VideoPlayer360>());
}

TEST(KeyedEvent, ASubscriberRemovesOnlyItsOwnListenerEvenDuringTheCall) {
  KeyedEvent<int> event;
  std::vector<std::string> calls;
  int a = 0, b = 0;
  // Must be added before b: a runs first and removes b while Invoke is still going through the
  // listeners.
  event.Add(&a, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    event.Remove(&b);  // b is not called any more, not even this time
  });
  event.Add(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Invoke(1);
  event.Remove(&a);
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(event.ListenerCount(), 0u);
}

}  // namespace
