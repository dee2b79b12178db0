#pragma once
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// A countdown its owner updates once a frame, with notifications for every
// change of state and the remaining time as mm:ss on an optional label.
class TimerCountDown {
 public:
  using Notify = std::function<void()>;
  using NotifyPaused = std::function<void(bool)>;
  using NotifyUpdate = std::function<void(float, const std::string&)>;

  eng::Ref<eng::RichTextLabel> timeText;
  float startTime = 0;
  float timeRemaining = 0;
  Notify _onTimeExpired;
  Notify _onTimerStart;
  Notify _onTimerStopped;
  NotifyPaused _onTimerPausedChange;
  Notify _onTimerReset;
  NotifyUpdate _onTimerUpdate;
  bool isPlay = false;
  bool isPaused = false;
  bool isStopped = false;

  TimerCountDown() = default;
  TimerCountDown(float timeToReach, Notify onTimeExpire, Notify onTimerStopped, Notify onTimerStart,
                 NotifyPaused onTimerPaused, Notify onTimerReset, NotifyUpdate onUpdateTime,
                 eng::RichTextLabel* displayText);

  // Takes the start time, the label and the callbacks; does not start.
  void SetupTimer(float timeToReach, Notify onTimeExpire, Notify onTimerStopped, Notify onTimerStart,
                  NotifyPaused onTimerPaused, Notify onTimerReset, NotifyUpdate onUpdateTime,
                  eng::RichTextLabel* displayText);
  // Takes effect at the next start or reset.
  void SetTime(float time) { startTime = time; }
  void StartCountDown();
  // Once a frame, with the engine's frame duration.
  void UpdateTimer();
  void UpdateTimer(float frameSeconds);
  void StopTimer();
  void PauseTimer(bool value);
  void ResetTimer();

  // mm:ss of t plus one second: 15 s left shows 00:15 for its first second.
  static std::string TimerString(float timeToDisplay);
};

}  // namespace aed
