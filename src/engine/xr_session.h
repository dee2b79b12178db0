#pragma once
#include "engine/math.h"
#include "engine/routine.h"

namespace eng {

// The stereo viewer's session: a loader that is initialised asynchronously,
// then starts and stops the subsystems (stereo rendering, head tracking). All
// calls on the main thread. InitializeLoader is a routine to await from a
// component's routine (`co_await xr.InitializeLoader();`); it ends once the
// initialisation is complete, whether or not a loader became active.
// Calling it again re-initialises. Stopping or deinitialising what is not
// running does nothing.
class XrSession {
 public:
  virtual ~XrSession() = default;

  // Whether the run has XR settings at all (without them there is nothing to stop).
  virtual bool HasSettings() const = 0;
  virtual Routine InitializeLoader() = 0;
  // True once the last initialisation has ended (until DeinitializeLoader).
  virtual bool IsInitializationComplete() const = 0;
  // Whether the last initialisation made a loader active; false when it failed.
  virtual bool HasActiveLoader() const = 0;
  virtual void StartSubsystems() = 0;
  virtual void StopSubsystems() = 0;
  virtual void DeinitializeLoader() = 0;

  // The viewer calls. The close mark: true from its press until the end of
  // the next frame's updates, then cleared by the session.
  virtual bool IsCloseButtonPressed() const = 0;
  virtual void UpdateScreenParams() = 0;
  // A viewer profile changed since the last reload (e.g. a new headset set up).
  virtual bool HasNewDeviceParams() const = 0;
  virtual void ReloadDeviceParams() = 0;
  // The current head direction becomes straight ahead.
  virtual void Recenter() = 0;
  // The head's rotation relative to the recentred direction; identity while
  // the subsystems are not running. The viewer camera follows it.
  virtual Quat HeadRotation() const = 0;
};

// A session without hardware: initialisation takes one frame and succeeds
// unless `initializationSucceeds` is false; every call is counted for tests.
// The head turns only when told (SetHeadRotation); PressCloseButton stands for
// the close mark: the next frame sees it (the rest of this one too, when
// pressed during a frame), later frames no longer do.
class HeadlessXrSession : public XrSession {
 public:
  bool hasSettings = true;
  bool initializationSucceeds = true;

  bool HasSettings() const override { return hasSettings; }
  Routine InitializeLoader() override;
  bool IsInitializationComplete() const override { return complete_; }
  bool HasActiveLoader() const override { return active_; }
  void StartSubsystems() override;
  void StopSubsystems() override;
  void DeinitializeLoader() override;
  bool IsCloseButtonPressed() const override;
  void UpdateScreenParams() override { ++screenParamUpdates_; }
  bool HasNewDeviceParams() const override { return newDeviceParams_; }
  void ReloadDeviceParams() override { newDeviceParams_ = false; }
  void Recenter() override;
  Quat HeadRotation() const override;

  void PressCloseButton();
  void ClearCloseButton() { closePressed_ = false; }
  void SetNewDeviceParams() { newDeviceParams_ = true; }
  // The head's absolute rotation (as a tracker would report it).
  void SetHeadRotation(Quat q) { head_ = q; }

  bool SubsystemsRunning() const { return running_; }
  int initializations() const { return initializations_; }
  int screenParamUpdates() const { return screenParamUpdates_; }

 private:
  bool closePressed_ = false;
  uint64_t closePressFrame_ = 0;  // the engine's frame count at the press
  bool newDeviceParams_ = false;
  int screenParamUpdates_ = 0;
  Quat head_;
  Quat centre_;
  bool complete_ = false;
  bool active_ = false;
  bool running_ = false;
  int initializations_ = 0;
};

}  // namespace eng
