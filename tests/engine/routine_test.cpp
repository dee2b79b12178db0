// Covers src/engine/routine.h.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

using namespace eng;

namespace {

// Drives coroutines through Engine::Tick and checks in which frame each wait resumes, and what
// ends a routine early: its handle, its owner being deactivated or destroyed, or its parent being
// stopped. Host is an empty component that serves as the owner, and the fixture puts one on an
// object of its own engine. Routines record progress through references to the test's variables,
// so those variables must outlive the routine's last resume.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;
  Object* obj = engine.CreateObject("host");
  Host* host = obj->AddComponent<Host>();
  std::vector<std::string> trace;
  void Frame(double dt = 0.1) { engine.Tick(dt); }
};

Routine Steps(std::vector<std::string>& t, Engine& e) {
  t.push_back("begin@" + std::to_string(e.frameCount()));
  co_await NextFrame();
  t.push_back("next@" + std::to_string(e.frameCount()));
  co_await EndOfFrame();
  t.push_back("eof@" + std::to_string(e.frameCount()));
  co_await EndOfFrame();
  t.push_back("eof2@" + std::to_string(e.frameCount()));
}

TEST_F(RoutineTest, WaitsResumeInTheirFrames) {
  Frame();  // frame 1
  host->StartRoutine(Steps(trace, engine));
  EXPECT_EQ(trace, (std::vector<std::string>{"begin@1"}));
  Frame();
  Frame();
  // Started in frame 1: next frame is 2, its end is still frame 2, the following end frame 3.
  EXPECT_EQ(trace, (std::vector<std::string>{"begin@1", "next@2", "eof@2", "eof2@3"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

Routine Timed(std::vector<double>& at, Engine& e) {
  co_await Seconds(1.0);
  at.push_back(e.time());
  co_await Seconds(0.5);
  at.push_back(e.time());
}

TEST_F(RoutineTest, SecondsCountVirtualTime) {
  std::vector<double> at;
  host->StartRoutine(Timed(at, engine));
  for (int i = 0; i < 20; ++i) Frame(0.1);
  ASSERT_EQ(at.size(), 2u);
  // Resuming one frame late would give 1.1, well outside the tolerance, which is there for
  // rounding in sums of 0.1.
  EXPECT_NEAR(at[0], 1.0, 1e-9);
  EXPECT_NEAR(at[1], 1.5, 1e-9);
}

Routine WaitFlag(bool& flag, bool& done) {
  co_await Until([&] { return flag; });
  done = true;
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, UntilAndStopByHandle) {
  bool flag = false, done = false;
  host->StartRoutine(WaitFlag(flag, done));
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(ticks));
  Frame();
  Frame();
  EXPECT_FALSE(done);
  flag = true;
  Frame();
  EXPECT_TRUE(done);
  EXPECT_EQ(ticks, 4);
  host->StopRoutine(h);
  Frame();
  EXPECT_EQ(ticks, 4);
  host->StopRoutine(h);  // again: harmless
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsRoutines) {
  int ticks = 0;
  host->StartRoutine(Forever(ticks));
  obj->SetActive(false);
  Frame();
  EXPECT_EQ(ticks, 1);
  obj->SetActive(true);
  Frame();
  EXPECT_EQ(ticks, 1);  // not resumed by reactivation
  // The count goes to 2 inside this call; the frame that follows Destroy adds the third.
  host->StartRoutine(Forever(ticks));
  engine.Destroy(obj);
  Frame();
  Frame();
  EXPECT_EQ(ticks, 3);  // ran in the frame of the destroy, then never again
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
  LogCapture log;
  obj->SetActive(false);
  int ticks = 0;
  EXPECT_FALSE(host->StartRoutine(Forever(ticks)));
  // Calling Forever creates the routine without running its body, and the refused start leaves it
  // unrun, so not even the first increment happens.
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warn, "inactive"));
}

Routine Child(std::vector<std::string>& t) {
  t.push_back("child");
  co_await NextFrame();
  t.push_back("child-done");
}

Routine Parent(std::vector<std::string>& t) {
  co_await Child(t);
  t.push_back("parent");
  co_await FixedStep();
  t.push_back("fixed");
}

TEST_F(RoutineTest, AwaitingAChildRoutineAndAFixedStep) {
  host->StartRoutine(Parent(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"child"}));
  Frame(0.01);
  // The child's end resumes the parent within the same frame, with no extra frame between
  // child-done and parent.
  EXPECT_EQ(trace, (std::vector<std::string>{"child", "child-done", "parent"}));
  Frame(0.01);  // 0.02 s accumulated: the first fixed step
  EXPECT_EQ(trace.back(), "fixed");
}

TEST_F(RoutineTest, RoutineThatStopsItself) {
  RoutineHandle h;
  int ticks = 0;
  // No captures: a coroutine's parameters are kept in its frame, while a lambda's captures stay in
  // the lambda object.
  auto r = [](Host* me, RoutineHandle& self, int& n) -> Routine {
    // Needed before self is read: h is assigned when StartRoutine returns, which is after the body
    // has run to this wait.
    co_await NextFrame();
    ++n;
    me->StopRoutine(self);
    co_await NextFrame();
    ++n;
  };
  h = host->StartRoutine(r(host, h, ticks));
  Frame();
  Frame();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

// A routine whose work starts another routine that deactivates the first
// one's object (a click that switches the page) is still running: it ends at
// its next wait, not under its own feet.
TEST_F(RoutineTest, ARoutineStoppedByOneItStartedEndsAtItsNextWait) {
  Object* other = engine.CreateObject("other");
  Host* starter = other->AddComponent<Host>();
  auto hide = [](Object* o) -> Routine {
    o->SetActive(false);
    // Without a co_ keyword the lambda would not be a coroutine and would have no Routine to
    // return.
    co_return;
  };
  auto outer = [](Host* starter, Object* owner, std::vector<std::string>& t, auto hide) -> Routine {
    co_await NextFrame();
    // hide has no wait, so it finishes within this call and the owner is already inactive when the
    // next line runs.
    starter->StartRoutine(hide(owner));
    t.push_back("after the stop");  // still on its own frame
    co_await NextFrame();
    t.push_back("never");
  };
  host->StartRoutine(outer(starter, obj, trace, hide));
  Frame();
  Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"after the stop"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeRunsLaterUnlessTheOwnerIsGone) {
  int calls = 0;
  host->Invoke(0.25, [&] { ++calls; });
  // Frames end at 0.1, 0.2 and 0.3, so a delay of 0.25 falls due in the third.
  Frame();
  Frame();
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_EQ(calls, 1);
  host->Invoke(0.2, [&] { ++calls; });
  engine.Destroy(obj);
  Frame();
  Frame();
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// A predicate that owns what it captures is refused at compile time: the
// compiler this project builds with would free it twice inside co_await.
auto owning = [p = std::make_shared<int>(0)] { return *p != 0; };
// The null pointer is not dereferenced because the lambda is never called; only its type is
// checked.
[[maybe_unused]] auto borrowing = [](int* p) { return [p] { return *p != 0; }; }(nullptr);
static_assert(!AwaitablePredicate<decltype(owning)>);
static_assert(AwaitablePredicate<decltype(borrowing)>);

Routine ReadyAtOnce(bool& flag, bool& done) {
  co_await Until([&flag] { return flag; });
  done = true;
}

TEST_F(RoutineTest, UntilThatHoldsAtOnceDoesNotWait) {
  bool flag = true, done = false;
  host->StartRoutine(ReadyAtOnce(flag, done));
  EXPECT_TRUE(done);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

}  // namespace

namespace {

// Sets the flag when the coroutine frame holding it is destroyed. WaitsForever never leaves its
// loop, so its guard goes when the frame does.
struct SetOnExit {
  bool& flag;
  ~SetOnExit() { flag = true; }
};

Routine WaitsForever(bool& ended) {
  SetOnExit guard{ended};
  for (;;) co_await NextFrame();
}

Routine AwaitsForever(bool& childEnded) { co_await WaitsForever(childEnded); }

TEST_F(RoutineTest, StoppingAParentEndsTheChildItWaitsOn) {
  bool childEnded = false;
  RoutineHandle h = host->StartRoutine(AwaitsForever(childEnded));
  Frame();
  EXPECT_FALSE(childEnded);
  host->StopRoutine(h);
  // Checked without another Frame: stopping the parent destroys the waiting child's frame inside
  // StopRoutine.
  EXPECT_TRUE(childEnded);
}

}  // namespace
