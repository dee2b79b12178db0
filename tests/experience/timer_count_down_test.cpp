// Covers src/experience/timer_count_down.cpp.
#include "experience/timer_count_down.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"

namespace aed {
namespace {

// A timer whose every notification is written down as text.
class TimerCountDownTest : public ::testing::Test {
 protected:
  void SetUp() override { label = engine.CreateObject("timeText")->AddComponent<eng::RichTextLabel>(); }
  // Each callback writes one entry into the same list, so tests check the order of notifications
  // as well as their number. The update entry carries the time left and the text shown.
  void SetupTimer(float seconds) {
    timer.SetupTimer(
        seconds, [this] { heard.push_back("expired"); }, [this] { heard.push_back("stopped"); },
        [this] { heard.push_back("start"); }, [this](bool paused) { heard.push_back(paused ? "paused" : "resumed"); },
        [this] { heard.push_back("reset"); },
        [this](float left, const std::string& text) {
          char line[64];
          std::snprintf(line, sizeof line, "update %.2f %s", left, text.c_str());
          heard.push_back(line);
        },
        label);
  }
  // Hands over the log and empties it, so each check sees only what happened since the last call.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

  eng::Engine engine;
  eng::RichTextLabel* label = nullptr;
  TimerCountDown timer;
  std::vector<std::string> heard;
};

using Strings = std::vector<std::string>;

TEST_F(TimerCountDownTest, SetupStartsNothing) {
  SetupTimer(15);
  EXPECT_EQ(timer.startTime, 15);
  EXPECT_EQ(timer.timeRemaining, 15);
  EXPECT_FALSE(timer.isPlay);
  timer.UpdateTimer(1);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_EQ(label->text, "");
}

TEST_F(TimerCountDownTest, CountsDownFromFifteenSecondsToItsExpiryThatRepeatsUntilStopped) {
  SetupTimer(15);
  timer.StartCountDown();
  EXPECT_EQ(Take(), Strings{"start"});
  timer.UpdateTimer(0.5f);
  EXPECT_EQ(Take(), Strings{"update 14.50 00:15"});
  EXPECT_EQ(label->text, "00:15");
  // With the first update this makes 30 steps of 0.5 s, exactly 15 s. Halves are exact in binary,
  // so the remaining time can be compared with 0 without tolerance.
  for (int k = 0; k < 29; ++k) timer.UpdateTimer(0.5f);
  Take();
  EXPECT_EQ(label->text, "00:01");
  EXPECT_EQ(timer.timeRemaining, 0);
  timer.UpdateTimer(0.5f);
  timer.UpdateTimer(0.5f);
  // Expiry is noticed at the start of an update that finds no time left, not in the one that
  // reaches zero. It then repeats with each update until StopTimer, which reports the time once
  // more before "stopped".
  EXPECT_EQ(Take(), (Strings{"expired", "update 0.00 00:01", "expired", "update 0.00 00:01"}));
  timer.StopTimer();
  EXPECT_EQ(Take(), (Strings{"update 0.00 00:01", "stopped"}));
  timer.UpdateTimer(0.5f);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(TimerCountDownTest, TheLastFrameOvershootsBelowZeroBeforeTheExpiry) {
  SetupTimer(0.4f);
  timer.StartCountDown();
  // 0.4 - 0.5 leaves -0.1, which is reported as it is and shown as 00:00. The next update expires
  // and sets the time to 0, so the text goes back up to 00:01.
  timer.UpdateTimer(0.5f);
  EXPECT_EQ(label->text, "00:00");
  timer.UpdateTimer(0.5f);
  EXPECT_EQ(Take(), (Strings{"start", "update -0.10 00:00", "expired", "update 0.00 00:01"}));
}

TEST_F(TimerCountDownTest, PausingTwiceNotifiesOnceAndHoldsTheTime) {
  SetupTimer(10);
  timer.StartCountDown();
  timer.PauseTimer(true);
  timer.PauseTimer(true);
  // These 3 s pass while paused and are not made up later: after resuming, only the second 3 s
  // count, 10 - 3 = 7.
  timer.UpdateTimer(3);
  EXPECT_EQ(timer.timeRemaining, 10);
  timer.PauseTimer(false);
  timer.UpdateTimer(3);
  EXPECT_EQ(Take(), (Strings{"start", "paused", "resumed", "update 7.00 00:08"}));
}

TEST_F(TimerCountDownTest, AfterAStopPausingOnlyRecordsTheFlag) {
  SetupTimer(10);
  timer.StartCountDown();
  timer.StopTimer();
  timer.StartCountDown();
  Take();
  timer.PauseTimer(true);
  EXPECT_TRUE(timer.isPaused);
  timer.UpdateTimer(2);
  EXPECT_EQ(Take(), Strings{"update 8.00 00:09"}) << "still counting, no pause notification";
}

TEST_F(TimerCountDownTest, ResetReportsTheOldTimeThenCountsFromTheStartTimeAgain) {
  SetupTimer(10);
  timer.StartCountDown();
  timer.UpdateTimer(3);
  // Changes the start time only; the 7 s left stay until ResetTimer, which reports them and then
  // begins again from 20.
  timer.SetTime(20);
  Take();
  timer.ResetTimer();
  EXPECT_EQ(Take(), (Strings{"update 7.00 00:08", "reset", "start"}));
  EXPECT_EQ(timer.timeRemaining, 20);
  EXPECT_TRUE(timer.isPlay);
}

TEST_F(TimerCountDownTest, AnOwnerUpdatingEveryFrameCountsTheEnginesFrames) {
  SetupTimer(2);
  timer.StartCountDown();
  for (int k = 0; k < 4; ++k) {
    engine.Tick(0.25);
    // Without an argument the timer takes the engine's frame time, so it must be called after
    // Tick: four frames of 0.25 s take 1 s off 2.
    timer.UpdateTimer();
  }
  EXPECT_FLOAT_EQ(timer.timeRemaining, 1);
}

TEST_F(TimerCountDownTest, WithoutLabelOrCallbacksItStillCounts) {
  TimerCountDown bare(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  bare.StartCountDown();
  bare.UpdateTimer(0.6f);
  // The time goes 0.4, then -0.2, and the third update expires, so the update and expiry paths
  // both run with null callbacks.
  bare.UpdateTimer(0.6f);
  bare.UpdateTimer(0.6f);
  bare.PauseTimer(true);
  bare.ResetTimer();
  bare.StopTimer();
  EXPECT_EQ(bare.timeRemaining, 0);
}

struct StringCase {
  float seconds;
  const char* shown;
};

class TimerString : public ::testing::TestWithParam<StringCase> {};

TEST_P(TimerString, ShowsMinutesAndSecondsOfTheTimePlusOneSecond) {
  EXPECT_EQ(TimerCountDown::TimerString(GetParam().seconds), GetParam().shown);
}

// One second is added before splitting: 64.2 becomes 65.2, shown as 01:05. Minutes do not roll
// over into hours, so 5999 gives 100:00. For -1.5 the sum is -0.5, and minutes and seconds are
// each rounded down to -1.
INSTANTIATE_TEST_SUITE_P(Times, TimerString,
                         ::testing::Values(StringCase{14.5f, "00:15"}, StringCase{15, "00:16"}, StringCase{0, "00:01"},
                                           StringCase{-0.1f, "00:00"}, StringCase{64.2f, "01:05"},
                                           StringCase{5999, "100:00"}, StringCase{-1.5f, "-01:-01"}));

}  // namespace
}  // namespace aed
