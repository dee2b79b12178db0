// Covers src/platform/mpv/mpv_video_player.cpp.
// Real decoding through libmpv, without picture or sound output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "platform/mpv/mpv_video_player.h"
#include "support/video_test_files.h"

using namespace eng;
using namespace vidtest;
using plat::MpvVideoPlayer;

namespace {

// One short clip is made for the whole suite; each test gets a new engine and player. Nothing
// arrives by itself: RunUntil ticks the engine, and the player's events are gathered in `ends` and
// `errors`, which the tests then examine.
class MpvPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    clip_ = MakeClip(*dir_, "clip.mp4");
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (clip_.empty()) GTEST_SKIP() << "ffmpeg could not make the test clip";
    player = engine.CreateObject("Player")->AddComponent<MpvVideoPlayer>();
    // The first argument names the listener; a later test registers a second handler under another
    // key, next to these.
    player->endReached.Add(this, [this](VideoPlayer360*) { ++ends; });
    player->errorReceived.Add(this, [this](VideoPlayer360*, const std::string& m) { errors.push_back(m); });
  }

  // Runs frames on the real clock until done() holds; false after `limit` seconds.
  bool RunUntil(const std::function<bool()>& done, double limit = 15) {
    using Clock = std::chrono::steady_clock;
    // The steady clock is needed because mpv plays in real time; each tick is given the time that
    // really passed since the one before.
    const auto start = Clock::now();
    auto last = start;
    while (!done()) {
      // Reached only after done() said no, so a condition met by the last tick still succeeds even
      // when the limit has passed.
      if (Clock::now() - start > std::chrono::duration<double>(limit)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto now = Clock::now();
      engine.Tick(std::chrono::duration<double>(now - last).count());
      last = now;
    }
    return true;
  }
  // Keeps ticking instead of just sleeping, so late or repeated events still reach the counters.
  // The extra second keeps the limit from cutting the wait short.
  void RunFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    RunUntil([&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
  }
  // The clip with every byte of its media data overwritten: the container
  // opens, nothing in it decodes.
  static Bytes Undecodable(Bytes bytes) {
    // Walks the top-level MP4 boxes: 4 bytes of size, high byte first, then 4 bytes of type. Size
    // bytes 0, 0, 0, 32 put the next box 32 bytes further on.
    for (size_t at = 0; at + 8 <= bytes.size();) {
      const size_t size =
          size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
      // A box cannot be smaller than its own 8-byte header, and a size of 0 would keep the loop on
      // the same spot for ever.
      if (size < 8) break;
      // Only the payload behind the header is overwritten and the length stays as it was, so the
      // other boxes still describe the file correctly. The end is clamped in case the box claims
      // more than the file holds.
      if (std::equal(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8, "mdat"))
        std::fill(bytes.begin() + long(at) + 8, bytes.begin() + long(std::min(at + size, bytes.size())), 0x5A);
      at += size;
    }
    return bytes;
  }
  std::string Damaged(const std::string& name, const Bytes& bytes) {
    std::string path = dir_->At(name);
    WriteBytes(path, bytes);
    return path;
  }

  static TempDir* dir_;
  static std::string clip_;
  Engine engine;
  // Points at a component that was added to an object of `engine`; the fixture never deletes it.
  MpvVideoPlayer* player = nullptr;
  int ends = 0;
  std::vector<std::string> errors;
};

TempDir* MpvPlayerTest::dir_ = nullptr;
std::string MpvPlayerTest::clip_;

TEST_F(MpvPlayerTest, PlaysAClipToItsEndAndRaisesTheEndOnce) {
  EXPECT_FALSE(player->isPlaying());
  player->LoadVideo(clip_, true);
  // Waiting for an error as well ends the test at once with mpv's message instead of after the
  // full limit.
  ASSERT_TRUE(RunUntil([&] { return player->isPlaying() || !errors.empty(); }));
  ASSERT_TRUE(errors.empty()) << errors[0];
  EXPECT_NEAR(player->length(), 2.0, 0.1);

  ASSERT_TRUE(RunUntil([&] { return player->time() > 0.3; }));
  EXPECT_EQ(player->videoWidth(), 320);  // known once a picture is decoded
  EXPECT_EQ(player->videoHeight(), 160);
  const double early = player->time();
  ASSERT_TRUE(RunUntil([&] { return player->time() > early + 0.3 || ends > 0; }));

  ASSERT_TRUE(RunUntil([&] { return ends > 0; }));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->time(), player->length(), 0.1);
  // Half a second more of frames gives a second end event the chance to show itself.
  RunFor(0.5);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(MpvPlayerTest, PauseHoldsThePositionAndASeekLandsWhereAsked) {
  player->LoadVideo(clip_, true);
  ASSERT_TRUE(RunUntil([&] { return player->time() > 0.2; }));
  player->Pause();
  EXPECT_FALSE(player->isPlaying());
  RunFor(0.2);  // what was in flight settles
  const double held = player->time();
  RunFor(0.5);
  EXPECT_NEAR(player->time(), held, 0.05);
  EXPECT_FALSE(player->isPlaying());

  player->SetTime(1.5);
  // The asked position is reported at once, before any frame has run; the check after RunFor shows
  // that it also holds once mpv has carried out the seek.
  EXPECT_DOUBLE_EQ(player->time(), 1.5);
  RunFor(0.3);
  EXPECT_NEAR(player->time(), 1.5, 0.05);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 5));
  EXPECT_EQ(ends, 1);
}

TEST_F(MpvPlayerTest, StopRewindsAndPlayAfterTheEndStartsOver) {
  player->LoadVideo(clip_, true);
  ASSERT_TRUE(RunUntil([&] { return player->time() > 0.5; }));
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  RunFor(0.3);
  EXPECT_LT(player->time(), 0.05);

  // Leaves about 0.2 s of the two-second clip to play, so the end comes quickly.
  player->SetTime(1.8);
  player->Play();
  ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 5));
  EXPECT_NEAR(player->time(), 2.0, 0.1);
  EXPECT_NEAR(player->length(), 2.0, 0.1);  // still known after mpv closed the file

  player->Play();  // mpv opens the file again: playing once it is open
  ASSERT_TRUE(RunUntil([&] { return player->isPlaying() && player->time() > 0.2; }, 5));
  // Well below the end at 2.0, which tells a fresh start from a player still standing at its old
  // position.
  EXPECT_LT(player->time(), 1.5);
  ASSERT_TRUE(RunUntil([&] { return ends == 2; }, 10));
}

TEST_F(MpvPlayerTest, ASeekAfterTheEndOpensTheVideoAgainHeldThere) {
  player->LoadVideo(clip_, true);
  player->SetAudioVolume(0, 0.2);
  ASSERT_TRUE(RunUntil([&] { return player->isPlaying(); }));
  player->SetTime(1.9);
  ASSERT_TRUE(RunUntil([&] { return ends == 1; }, 5));
  // The video has ended, so this seek has to open it again. It must then wait at 1.0 without
  // playing until Play is called.
  player->SetTime(1.0);
  EXPECT_DOUBLE_EQ(player->time(), 1.0);
  RunFor(0.5);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_NEAR(player->time(), 1.0, 0.05);
  player->Play();
  ASSERT_TRUE(RunUntil([&] { return ends == 2; }, 5));
  EXPECT_TRUE(errors.empty());
}

TEST_F(MpvPlayerTest, FilesThatCannotBeOpenedRaiseTheError) {
  const Bytes good = ReadBytes(clip_);
  Bytes truncated(good.begin(), good.begin() + long(good.size() / 3));
  // From bytes that are no video at all to a path that does not exist and an empty one. The same
  // player takes them in turn, so each load also has to recover from the failure before it.
  const std::string cases[] = {
      Damaged("garbage.mp4", Bytes(20000, 0x5A)),
      Damaged("truncated.mp4", truncated),
      Damaged("undecodable.mp4", Undecodable(good)),
      Damaged("empty.mp4", {}),
      dir_->At("missing.mp4"),
      "",
  };
  for (const std::string& path : cases) {
    errors.clear();
    player->LoadVideo(path, true);
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }, 10)) << path;
    EXPECT_FALSE(errors[0].empty()) << path;
    EXPECT_FALSE(player->isPlaying()) << path;
    RunFor(0.3);
    // Checked after further frames: one failed load raises exactly one error, and it never counts
    // as an end.
    EXPECT_EQ(errors.size(), 1u) << path;
    EXPECT_EQ(ends, 0) << path;
  }
}

TEST_F(MpvPlayerTest, AFailureOfAnEarlierLoadIsNotReportedForTheNextOne) {
  // No frame runs between the two loads, so the failure of the first can only come to light when
  // the clip is already the current video.
  player->LoadVideo(Damaged("bad.mp4", Bytes(5000, 0x11)), true);
  player->LoadVideo(clip_, true);
  ASSERT_TRUE(RunUntil([&] { return player->time() > 0.3 || !errors.empty(); }));
  EXPECT_TRUE(errors.empty()) << errors[0];
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(MpvPlayerTest, TheFallbackCopyCanBeLoadedFromTheErrorEvent) {
  // Loads from inside the event that is still being raised. The key &errors differs from the
  // fixture's, so the fixture's handler stays and records the message too.
  player->errorReceived.Add(&errors, [&](VideoPlayer360* p, const std::string&) { p->LoadVideo(clip_, true); });
  player->LoadVideo(dir_->At("missing.mp4"), true);
  // Unlike the other waits this one does not stop on an error, since one is expected here; the
  // count afterwards shows that the clip itself raised none.
  ASSERT_TRUE(RunUntil([&] { return player->time() > 0.3; }));
  EXPECT_EQ(errors.size(), 1u);
  player->SetAudioVolume(0, 0.5);
  RunFor(0.1);
  EXPECT_TRUE(player->isPlaying());
}

}  // namespace
