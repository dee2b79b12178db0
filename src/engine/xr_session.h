#pragma once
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
};

// A session without hardware: initialisation takes one frame and succeeds
// unless `initializationSucceeds` is false; every call is counted for tests.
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

  bool SubsystemsRunning() const { return running_; }
  int initializations() const { return initializations_; }

 private:
  bool complete_ = false;
  bool active_ = false;
  bool running_ = false;
  int initializations_ = 0;
};

}  // namespace eng
