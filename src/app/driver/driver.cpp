/*
 * Plays a list of parsed script commands against the running engine, one after another, and stops
 * at the first that fails. Execute picks the method for a command, and each method answers with an
 * empty string for success or the reason for failure. Time moves only through Frame, so a step
 * that does not call it leaves its effect to be seen by the frames of later steps. Gaze, click,
 * swipe and closing the viewer are first offered to DriverTarget hooks; swipe and close fall back
 * to eng::Input when no hook takes them.
 */
#include "app/driver/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <ostream>
#include <thread>

#include "base/enums.h"
#include "core/main_manager.h"
#include "engine/device_options.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "engine/ui.h"
#include "engine/ui_focus.h"
#include "engine/ui_input.h"
#include "engine/video_player.h"
#include "engine/xr_session.h"

namespace aed::driver {

Driver::Driver(eng::Engine& engine, const eng::LogCapture& log, DriverSettings settings, std::ostream& out,
               std::ostream& err)
    : engine_(engine), log_(log), settings_(std::move(settings)), out_(out), err_(err) {}

// Returns 0 when every command passed and 1 at the first failure, whose script line and reason go
// to the error stream. An exception from a step counts as its failure, so it is reported with the
// same line number.
int Driver::Run(const std::vector<Command>& commands) {
  for (const Command& c : commands) {
    std::string failure;
    try {
      failure = Execute(c);
    } catch (const std::exception& e) {
      failure = std::string("the step raised an error: ") + e.what();
    }
    if (failure.empty()) continue;
    err_ << "aed360: " << settings_.scriptName << ":" << c.line << ": failed: " << c.written << " (" << failure
         << ")\n";
    return 1;
  }
  return 0;
}

std::string Driver::Execute(const Command& c) {
  switch (c.kind) {
    case CommandKind::Run: return RunFor(c.seconds);
    case CommandKind::Frames: return Advance(c.count);
    case CommandKind::Until: return Until(c);
    case CommandKind::Load: return Load(c);
    case CommandKind::Tap: return Tap(c.path);
    case CommandKind::Gaze: return c.flag ? HoldGaze(c.path) : Gaze(c.path);
    case CommandKind::Click: return Click(c.path);
    case CommandKind::Swipe: return Swipe(c);
    case CommandKind::CloseViewer: return CloseViewer();
    case CommandKind::Key: return Key(c.path);
    case CommandKind::SetNetwork:
    case CommandKind::SetFreeMb:
    case CommandKind::SetGyro: return Set(c);
    case CommandKind::VideoSeek:
    case CommandKind::VideoError: return Video(c);
    // Checks once, at this moment, and steps no frame; Until is the form that waits.
    case CommandKind::Expect: {
      std::string found;
      return Check(c.expect, &found) ? std::string() : "found " + found;
    }
    case CommandKind::Dump: return Dump(c.path);
  }
  return "unknown step";
}

void Driver::Frame() {
  engine_.Tick(settings_.frameDt);
  eng::Input::EndFrame();  // as the window does: a frame's movement and presses last that frame
  if (!settings_.realTime) {
    // Requests run on the wall clock, beside the frames: while one is in
    // flight a frame takes its real time, so that a script's time limits hold
    // for the network too.
    if (engine_.http().ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::duration<double>(settings_.frameDt));
    return;
  }
  // Deadlines are counted from the first paced frame, not from the previous one, so delays do not
  // add up. With frameDt 0.02 the 50th frame ends 1 s after the start; a late frame finds its
  // deadline past, does not sleep, and the following ones catch up.
  if (!paceStart_) paceStart_ = std::chrono::steady_clock::now();
  framesPaced_ += 1;
  std::this_thread::sleep_until(*paceStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(framesPaced_ * settings_.frameDt)));
}

// The frames are counted in a double first: seconds that no frame count can
// hold are refused instead of being cast to one.
std::string Driver::RunFor(double seconds) {
  // Rounds up to whole frames: at 0.25 s a frame, 1 s takes 4 and 1.1 s takes 5. The small
  // subtraction keeps a quotient such as 4.0000000001, left by rounding, from costing a fifth
  // frame.
  const double frames = std::ceil(seconds / settings_.frameDt - 1e-9);
  // Written as a negation so that a NaN, for which each comparison is false, is refused too.
  if (!(frames <= kMostFrames)) {
    char text[64];
    std::snprintf(text, sizeof text, "%g s at %g s a frame", seconds, settings_.frameDt);
    return std::string("cannot run ") + text + ": more frames than a run steps";
  }
  return Advance(static_cast<long long>(std::max(frames, 0.0)));
}

std::string Driver::Advance(long long frames) {
  for (long long i = 0; i < frames; ++i) Frame();
  return {};
}

// Checks before the first frame, so a condition that already holds costs no time, and once more
// after the last. With a 1 s limit and 0.4 s frames it checks at 0, 0.4, 0.8 and 1.2 s, then
// fails. The time counted is the frames', not the wall clock's.
std::string Driver::Until(const Command& c) {
  std::string found;
  double waited = 0;
  while (!Check(c.expect, &found)) {
    // The tolerance keeps a sum of frame times that falls a hair short of the limit from adding
    // one more frame.
    if (waited >= c.seconds - 1e-9) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g", c.seconds);
      return std::string("not within ") + limit + " s: found " + found;
    }
    Frame();
    waited += settings_.frameDt;
  }
  return {};
}

std::string Driver::Load(const Command& c) {
  MainManager* m = MainManager::i.get();
  if (!m) return "no MainManager in the scene";
  // Both names must be ones the parsers know, since the results are used without a test. No frame
  // is stepped here.
  m->LoadScene(*ParseSceneT(c.scene), *ParseDeviceT(c.device));
  return {};
}

// Finds an object for a step, or returns null and sets *why, which is left alone on success. An
// object already marked for destruction counts as gone, though the engine may still find it.
eng::Object* Driver::Resolve(const std::string& path, bool mustBeActive, std::string* why) const {
  eng::Object* o = engine_.Find(path);
  if (!o || o->IsPendingDestroy()) {
    *why = "no object at \"" + path + "\"";
    return nullptr;
  }
  if (mustBeActive && !o->activeInHierarchy()) {
    *why = "\"" + path + "\" is inactive";
    return nullptr;
  }
  return o;
}

std::string Driver::Tap(const std::string& path) {
  std::string why;
  eng::Object* o = Resolve(path, true, &why);
  if (!o) return why;
  eng::UiFocus::Clear();  // as the pointer's tap: no ring
  // The button is asked first, so an object with both a button and a toggle gets the button's
  // press. A control that is not interactable fails the step instead of ignoring the tap.
  if (auto* b = o->GetComponent<eng::UiButton>()) {
    if (!b->IsInteractable()) return "\"" + path + "\" is not interactable";
    b->Press();
    return {};
  }
  if (auto* t = o->GetComponent<eng::UiToggle>()) {
    if (!t->IsInteractable()) return "\"" + path + "\" is not interactable";
    t->Press();
    return {};
  }
  return "\"" + path + "\" has no button or toggle";
}

namespace {

// Goes depth first, an object's own components before its children's. That order matters, because
// Claim stops at the first target that takes the request.
void CollectTargets(const eng::Object& o, std::vector<DriverTarget*>& out) {
  for (size_t i = 0; i < o.ComponentCount(); ++i)
    if (auto* t = dynamic_cast<DriverTarget*>(o.ComponentAt(i)); t && !o.ComponentAt(i)->IsPendingDestroy())
      out.push_back(t);
  for (size_t i = 0; i < o.ChildCount(); ++i) CollectTargets(*o.Child(i), out);
}

}  // namespace

// Collected anew for each request, since frames in between may create or destroy objects. Targets
// in the scene come before those in targets_ and so get the first say.
std::vector<DriverTarget*> Driver::AllTargets() const {
  std::vector<DriverTarget*> all;
  for (size_t i = 0; i < engine_.RootCount(); ++i) CollectTargets(*engine_.Root(i), all);
  all.insert(all.end(), targets_.begin(), targets_.end());
  return all;
}

// Offers a request to the targets in turn until one answers Done or Failed; other outcomes pass it
// on. The result has three forms: nullopt when nobody took it, an empty string for done, and a
// text for failed.
template <class Fn>
std::optional<std::string> Driver::Claim(Fn ask) {
  for (DriverTarget* t : AllTargets()) {
    HookResult r = ask(*t);
    if (r.outcome == HookResult::Outcome::Done) return std::string();
    if (r.outcome == HookResult::Outcome::Failed) return r.failure;
  }
  return std::nullopt;
}

template <class Fn>
std::string Driver::AskTargets(Fn ask, const char* missing) {
  return Claim(ask).value_or(missing);
}

// An empty path is valid and passes a null object to SetGaze, while a path that is given must lead
// to an active object. HoldGaze has no such empty form.
std::string Driver::Gaze(const std::string& path) {
  eng::Object* o = nullptr;
  if (!path.empty()) {
    std::string why;
    if (!(o = Resolve(path, true, &why))) return why;
  }
  return AskTargets([o](DriverTarget& t) { return t.SetGaze(o); }, "no gaze input in the scene");
}

std::string Driver::HoldGaze(const std::string& path) {
  std::string why;
  eng::Object* o = Resolve(path, true, &why);
  if (!o) return why;
  return AskTargets([o](DriverTarget& t) { return t.HoldGaze(*o); }, "no gaze input in the scene");
}

std::string Driver::Click(const std::string& path) {
  std::string why;
  eng::Object* o = Resolve(path, true, &why);
  if (!o) return why;
  return AskTargets([o](DriverTarget& t) { return t.Click(*o); }, "no gaze target to click in the scene");
}

// Without a hook that takes it, the touch goes where the window's mouse drag
// goes: eng::Input, one frame of movement per frame.
std::string Driver::Swipe(const Command& c) {
  const eng::Vec2 step{static_cast<float>(c.dx), static_cast<float>(c.dy)};
  for (long long i = 0; i < c.count; ++i) {
    // Asked again for each frame, so a hook that appears or goes away during the swipe is noticed.
    // The step is the movement of one frame: a count of 10 with dx 3 moves 30 in all.
    std::optional<std::string> hooked = Claim([&](DriverTarget& t) { return t.MoveTouch(step.x, step.y); });
    if (hooked && !hooked->empty()) return *hooked;
    if (!hooked) {
      eng::Input::SetTouchCount(1);
      eng::Input::AddTouchDelta(step);
    }
    Frame();
  }
  // The end of the touch is offered once, after the last frame. That nobody takes it is no
  // failure, as the swipe may have gone through eng::Input.
  std::optional<std::string> ended = Claim([](DriverTarget& t) { return t.EndTouch(); });
  eng::Input::SetTouchCount(0);
  return ended.value_or(std::string());
}

// Without a hook, the press the window makes of Escape: the next frame sees it.
std::string Driver::CloseViewer() {
  if (std::optional<std::string> hooked = Claim([](DriverTarget& t) { return t.CloseViewer(); })) return *hooked;
  eng::Input::PressCloseMark();
  return {};
}

namespace {

bool IsArrow(eng::Key key) {
  return key == eng::Key::LeftArrow || key == eng::Key::RightArrow || key == eng::Key::UpArrow ||
         key == eng::Key::DownArrow;
}

}  // namespace

// As the window takes a key: while the viewer runs Escape is its close mark;
// otherwise the engine has the key, down and held for the one frame that follows.
// The window's arrows turn the viewer's head, which a headless run does not
// have: the step fails rather than pass having done nothing.
std::string Driver::Key(const std::string& name) {
  const eng::KeyChord chord = *eng::ParseKeyName(name);
  const auto* viewer = dynamic_cast<const eng::HeadlessXrSession*>(&engine_.xr());
  // Any session other than the headless one counts as no running viewer, and the key then goes to
  // the engine.
  const bool viewerRuns = viewer && viewer->SubsystemsRunning();
  if (chord.key == eng::Key::Escape && viewerRuns) return CloseViewer();
  if (IsArrow(chord.key) && viewerRuns)
    return "key " + name +
           ": in the viewer the arrows turn the head, which a script does not hold; rest the gaze "
           "with \"gaze PATH\" instead";
  // The order is press, frame, release: released before the frame, the key would not be held while
  // the engine ticks.
  eng::PressKey(engine_, chord);
  Frame();
  eng::Input::ReleaseKey(chord.key);
  return {};
}

std::string Driver::Set(const Command& c) {
  // Only the field that the step names is filled in. Execute sends just these three kinds here, so
  // the default case has nothing to do.
  eng::DeviceOptions answer;
  switch (c.kind) {
    case CommandKind::SetNetwork: answer.networkReachable = c.flag; break;
    case CommandKind::SetGyro: answer.gyroscope = c.flag; break;
    case CommandKind::SetFreeMb: answer.freeMegabytes = c.count; break;
    default: break;
  }
  engine_.OverrideDevice(answer);
  return {};
}

std::string Driver::Video(const Command& c) {
  // Looked up for each step, because a scene change may have replaced the player.
  eng::VideoPlayer360* player = eng::FindLiveVideoPlayer(engine_);
  if (!player) return "no video player in the scene";
  if (c.kind == CommandKind::VideoSeek)
    player->SetTime(c.seconds);
  else
    player->RaiseError(c.message);
  return {};
}

std::string Driver::Dump(const std::string& path) {
  const eng::Object* root = nullptr;
  if (!path.empty()) {
    std::string why;
    // Inactive objects are allowed here, unlike for taps and gazes, so a script can inspect a
    // hidden part of the scene. An empty path leaves `root` null.
    if (!(root = Resolve(path, false, &why))) return why;
  }
  DumpTree(engine_, root, out_);
  return {};
}

}  // namespace aed::driver
