/*
 * Counts down from a start time and reports through optional callbacks. SetupTimer stores the
 * settings, StartCountDown arms the timer, and the owner's UpdateTimer calls then take off the
 * frame time, which has an effect only while isPlay is set. Pausing clears isPlay but keeps the
 * remaining time, whereas stopping sets it to zero.
 */
#include "experience/timer_count_down.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"

namespace aed {

namespace {

// At least two digits, zero-padded, the sign in front of them.
std::string TwoDigits(long long value) {
  // The sign is printed separately from the absolute value, so the padding applies to the digits
  // alone: 7 gives 07 and -5 gives -05.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%02lld", value < 0 ? "-" : "", std::llabs(value));
  return buffer;
}

}  // namespace

TimerCountDown::TimerCountDown(float timeToReach, Notify onTimeExpire, Notify onTimerStopped, Notify onTimerStart,
                               NotifyPaused onTimerPaused, Notify onTimerReset, NotifyUpdate onUpdateTime,
                               eng::RichTextLabel* displayText) {
  SetupTimer(timeToReach, std::move(onTimeExpire), std::move(onTimerStopped), std::move(onTimerStart),
             std::move(onTimerPaused), std::move(onTimerReset), std::move(onUpdateTime), displayText);
}

void TimerCountDown::SetupTimer(float timeToReach, Notify onTimeExpire, Notify onTimerStopped, Notify onTimerStart,
                                NotifyPaused onTimerPaused, Notify onTimerReset, NotifyUpdate onUpdateTime,
                                eng::RichTextLabel* displayText) {
  startTime = timeToReach;
  timeRemaining = timeToReach;
  timeText = displayText;
  _onTimeExpired = std::move(onTimeExpire);
  _onTimerStopped = std::move(onTimerStopped);
  _onTimerStart = std::move(onTimerStart);
  _onTimerPausedChange = std::move(onTimerPaused);
  _onTimerReset = std::move(onTimerReset);
  _onTimerUpdate = std::move(onUpdateTime);
}

void TimerCountDown::StartCountDown() {
  timeRemaining = startTime;
  // The start callback runs before the flags are set, so a pause made inside it is overridden by
  // the lines below.
  if (_onTimerStart) _onTimerStart();
  isPlay = true;
  isPaused = false;
}

void TimerCountDown::UpdateTimer() { UpdateTimer(static_cast<float>(eng::Engine::Current().deltaTime())); }

void TimerCountDown::UpdateTimer(float frameSeconds) {
  if (!isPlay) return;
  if (timeRemaining > 0) {
    // The last step may pass zero: 0.01 s left minus a 0.02 s frame gives -0.01, shown as 00:00.
    // The next update sets the time to zero and reports the expiry. As isPlay stays set, the
    // callback comes again on later updates unless the timer is stopped or restarted.
    timeRemaining -= frameSeconds;
    if (eng::RichTextLabel* label = timeText.get()) label->text = TimerString(timeRemaining);
  } else {
    timeRemaining = 0;
    if (_onTimeExpired) _onTimeExpired();
  }
  // Reads the time after the expiry callback, so a restart made there is reported with its full
  // time.
  if (_onTimerUpdate) _onTimerUpdate(timeRemaining, TimerString(timeRemaining));
}

void TimerCountDown::StopTimer() {
  isStopped = true;
  isPlay = false;
  isPaused = false;
  timeRemaining = 0;
  if (_onTimerUpdate) _onTimerUpdate(0, TimerString(0));
  if (_onTimerStopped) _onTimerStopped();
}

void TimerCountDown::PauseTimer(bool value) {
  // A repeated value is ignored, so the callback reports changes only.
  if (isPaused == value) return;
  isPaused = value;
  if (isStopped) return;
  isPlay = !value;
  if (_onTimerPausedChange) _onTimerPausedChange(value);
}

void TimerCountDown::ResetTimer() {
  // Listeners get the time reached before it is overwritten, then the reset, and last the start
  // callback from StartCountDown.
  if (_onTimerUpdate) _onTimerUpdate(timeRemaining, TimerString(timeRemaining));
  if (_onTimerReset) _onTimerReset();
  StartCountDown();
}

std::string TimerCountDown::TimerString(float timeToDisplay) {
  // 14.5 s left becomes 15.5 and shows 00:15; 59.5 s becomes 60.5 and shows 01:00.
  const float u = timeToDisplay + 1;
  const auto minutes = static_cast<long long>(std::floor(u / 60));
  const auto seconds = static_cast<long long>(std::floor(std::fmod(u, 60.0f)));
  return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace aed
