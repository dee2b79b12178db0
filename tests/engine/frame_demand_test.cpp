// Covers src/engine/engine.cpp.
// The engine's answer to "when does the next frame have work?", on which the
// window sleeps between frames: every kind of pending work keeps it awake, and
// timed work is due exactly when it would run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace eng;

namespace {

// Checks the number of seconds the engine reports until it next has work: zero for work due at
// once, infinity when nothing is pending, and the time left for timed work. A small world with one
// object and one component is ticked until it is idle, then work is added between ticks and the
// reported time is read again. Ticks take explicit lengths, so the results depend on no real
// clock. The component can also ask for another frame from its own update.
struct Host : Component {
  bool requestEveryFrame = false;
  int updates = 0;
  void Update() override {
    ++updates;
    if (requestEveryFrame) engine().RequestFrame();
  }
};

// The engine is declared first because the object and the component are created from it in the
// initialisers that follow.
struct World {
  Engine engine;
  Object* obj = engine.CreateObject("host");
  Host* host = obj->AddComponent<Host>();
  std::vector<std::string> trace;
  bool never = false;
  double Due() const { return engine.SecondsUntilWork(); }
  bool Idle() const { return std::isinf(Due()); }
};

class FrameDemandTest : public ::testing::Test, protected World {};

// The coroutine holds a reference to the vector, not a copy, so the vector must still be alive
// when the wait ends.
Routine WaitSeconds(double s, std::vector<std::string>& t) {
  co_await Seconds(s);
  t.push_back("seconds");
}

Routine WaitFrame(std::vector<std::string>& t) {
  co_await NextFrame();
  t.push_back("frame");
}

TEST_F(FrameDemandTest, NothingPendingWaitsForInputOnly) {
  EXPECT_EQ(Due(), 0) << "a component waits for its Start";
  engine.Tick(0.016);
  EXPECT_TRUE(Idle());
  // Switching the object off and on must not queue a second Start, which would make work due
  // again.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_TRUE(Idle()) << "an awoken, started component needs no frame";
}

// Made between two frames, as an input handler does.
TEST(FrameDemand, EveryKindOfUntimedWorkIsDueAtOnce) {
  struct Case {
    const char* what;
    std::function<void(World&)> make;
  };
  const std::vector<Case> cases = {
      {"a routine waiting on the next frame", [](World& t) { t.host->StartRoutine(WaitFrame(t.trace)); }},
      {"a routine waiting on a condition",
       [](World& t) {
         // The flag comes in as a parameter, not a capture: the lambda is a temporary and its
         // captures would be gone when the coroutine resumes, while parameters live in the
         // coroutine's frame.
         t.host->StartRoutine([](bool& never) -> Routine { co_await Until([&never] { return never; }); }(t.never));
       }},
      {"a routine waiting on a fixed step",
       [](World& t) { t.host->StartRoutine([]() -> Routine { co_await FixedStep(); }()); }},
      {"a playing tween", [](World&) { TweenValue([] { return 0.0f; }, [](float) {}, 1, 2.0); }},
      {"a new component", [](World& t) { t.obj->AddComponent<Host>(); }},
      {"a destroy", [](World& t) { t.engine.Destroy(t.engine.CreateObject("gone")); }},
      {"a scene load",
       [](World& t) {
         t.engine.scenes().Register("next", [](Engine&) {});
         t.engine.scenes().Load("next");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world, ticked until idle, so a due time of 0 can only come from the
    // work the case adds.
    World t;
    t.engine.Tick(0.016);
    ASSERT_TRUE(t.Idle());
    c.make(t);  // as an input handler between two frames would
    EXPECT_EQ(t.Due(), 0);
  }
}

TEST_F(FrameDemandTest, AskingForFramesLastsOneFrame) {
  engine.Tick(0.016);
  host->requestEveryFrame = true;
  engine.Tick(0.016);
  EXPECT_EQ(Due(), 0);
  host->requestEveryFrame = false;
  engine.Tick(0.016);
  EXPECT_TRUE(Idle());
}

TEST_F(FrameDemandTest, TimedWorkIsDueWhenItRuns) {
  engine.Tick(0.016);
  host->StartRoutine(WaitSeconds(2, trace));
  host->Invoke(0.5, [&] { trace.push_back("invoke"); });
  // The nearer of the two decides: 0.5 s for the invoke against 2 s for the routine.
  EXPECT_NEAR(Due(), 0.5, 1e-5);
  engine.Tick(0.2);
  EXPECT_NEAR(Due(), 0.3, 1e-5);
  // One late frame does what fell due in the meantime.
  engine.Tick(Due());
  EXPECT_EQ(trace, (std::vector<std::string>{"invoke"}));
  // 0.2 s and 0.3 s have passed, so 1.5 of the routine's 2 s remain.
  EXPECT_NEAR(Due(), 1.5, 1e-5);
  engine.Tick(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"invoke", "seconds"}));
  EXPECT_TRUE(Idle());
}

TEST_F(FrameDemandTest, WorkThatCannotRunAnyMoreIsNotWaitedFor) {
  engine.Tick(0.016);
  Object* other = engine.CreateObject("other");
  Host* owner = other->AddComponent<Host>();
  engine.Tick(0.016);
  owner->Invoke(1, [] {});
  owner->StartRoutine(WaitSeconds(1, trace));
  host->Invoke(3, [] {});
  EXPECT_NEAR(Due(), 1, 1e-5);
  engine.Destroy(other);
  engine.Tick(0.016);
  // The owner's two waits of 1 s went with its object, which leaves the host's 3 s less the one
  // tick since it was set.
  EXPECT_NEAR(Due(), 3 - 0.016, 1e-5);
  host->CancelInvokes();
  EXPECT_TRUE(Idle());

  auto tween = TweenValue([] { return 0.0f; }, [](float) {}, 1, 2.0);
  EXPECT_EQ(Due(), 0);
  tween->Pause();
  EXPECT_TRUE(Idle()) << "a paused tween waits for a call";
  tween->Play();
  tween->Kill();
  EXPECT_TRUE(Idle());
}

}  // namespace
