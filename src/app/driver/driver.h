#pragma once
#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/driver_target.h"
#include "app/driver/script.h"

namespace eng {
class Engine;
class LogCapture;
class Object;
}  // namespace eng

namespace aed::driver {

struct DriverSettings {
  double frameDt = 1.0 / 60.0;
  bool realTime = false;          // each frame waits until the wall clock has caught up
  std::string storageFolderName;  // expect file looks in <persistentDataPath>/<this>
  std::string scriptName;         // prefix of the failure messages
};

// Runs parsed script commands against a running engine on its virtual clock.
class Driver {
 public:
  Driver(eng::Engine& engine, const eng::LogCapture& log, DriverSettings settings, std::ostream& out,
         std::ostream& err);

  // Asked after the targets found in the scenes.
  void AddTarget(DriverTarget* target) { targets_.push_back(target); }

  // 0 when every step and expectation held; 1 at the first that did not,
  // reported on err with the script line, the step and what was found.
  int Run(const std::vector<Command>& commands);

  // One step; empty when it worked, else what went wrong.
  std::string Execute(const Command& command);
  // Whether the expectation holds now; *found tells what was seen instead.
  bool Check(const Expectation& x, std::string* found) const;

 private:
  void Frame();
  std::optional<std::chrono::steady_clock::time_point> paceStart_;
  double framesPaced_ = 0;
  // The most frames one step may advance (ten years at 60 a second).
  static constexpr double kMostFrames = 60.0 * 3600 * 24 * 365 * 10;
  std::string RunFor(double seconds);
  std::string Advance(long long frames);
  std::string Until(const Command& c);
  std::string Load(const Command& c);
  std::string Tap(const std::string& path);
  std::string Gaze(const std::string& path);
  std::string HoldGaze(const std::string& path);
  std::string Click(const std::string& path);
  std::string Swipe(const Command& c);
  std::string CloseViewer();
  std::string Key(const std::string& name);
  std::string Set(const Command& c);
  std::string Video(const Command& c);
  std::string Dump(const std::string& path);

  // The first target that takes the request decides: empty when it was done,
  // else why not; nothing when no target takes it.
  template <class Fn>
  std::optional<std::string> Claim(Fn ask);
  // The same, with `missing` when no target takes it.
  template <class Fn>
  std::string AskTargets(Fn ask, const char* missing);
  std::vector<DriverTarget*> AllTargets() const;
  bool FocusHolds(const Expectation& x, std::string* found) const;
  bool ScrollHolds(const Expectation& x, std::string* found) const;
  // The object at path, or null with *why set.
  eng::Object* Resolve(const std::string& path, bool mustBeActive, std::string* why) const;

  eng::Engine& engine_;
  const eng::LogCapture& log_;
  DriverSettings settings_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<DriverTarget*> targets_;
};

// The active tree under root (or every root), one object a line, with texts.
void DumpTree(const eng::Engine& engine, const eng::Object* root, std::ostream& out);

}  // namespace aed::driver
