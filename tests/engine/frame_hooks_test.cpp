// Covers src/engine/engine.cpp.
// The frame loop calls only the hooks a component overrides; these cases check
// that nothing it must call is skipped and that the order stays creation order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

using namespace eng;

namespace {

// Records the hooks the engine calls, as "id.hook" strings in one shared list, and compares the
// list after each tick with the expected order. The components reach the list through this
// pointer, which the fixture aims at its own vector before a test adds components. The classes
// differ in which hooks they override, so a hook that is skipped, repeated or out of order shows
// up as a difference in the list.
std::vector<std::string>* g_calls;

// Overrides Start alone, so a plain instance appears once in the record and then stays silent.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id(std::move(id)) {}
  void Start() override { Note("Start"); }
  void Note(const char* hook) const { g_calls->push_back(id + "." + hook); }
  std::string id;
};

class Updater : public Recorder {
 public:
  using Recorder::Recorder;
  void Update() override { Note("Update"); }
};

// Overrides nothing itself: its hook comes from the class above.
class InheritedUpdater : public Updater {
 public:
  using Updater::Updater;
};

class LateAndGui : public Recorder {
 public:
  using Recorder::Recorder;
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
};

class Fixed : public Recorder {
 public:
  using Recorder::Recorder;
  void FixedUpdate() override { Note("FixedUpdate"); }
};

class Spawner : public Recorder {
 public:
  using Recorder::Recorder;
  void Update() override {
    Note("Update");
    // The pointer doubles as a guard: without it each Update would add one more component.
    if (!spawned) spawned = object().AddComponent<Updater>(id + "+");
  }
  Updater* spawned = nullptr;
};

class FrameHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  // Clears the list first, so the result holds the calls of this one tick; it is returned as a
  // copy that the next tick cannot change.
  std::vector<std::string> TickAndTake(double dt = 0.01) {
    calls.clear();
    engine.Tick(dt);
    return calls;
  }
  // Declared before the engine and so destroyed after it, which keeps the list valid for as long
  // as components exist.
  std::vector<std::string> calls;
  Engine engine;
};

TEST_F(FrameHooksTest, EachHookRunsInCreationOrderIncludingInheritedOverrides) {
  Object* o = engine.CreateObject("o");
  o->AddComponent<LateAndGui>("a");
  o->AddComponent<InheritedUpdater>("b");
  o->AddComponent<Recorder>("c");
  o->AddComponent<Updater>("d");
  o->AddComponent<Fixed>("e");
  // Hooks are grouped by phase across components: first each Start, then the fixed step, Update,
  // LateUpdate and OnGUI. The 0.02 tick is long enough for one fixed step; the 0.01 tick after it
  // brings none.
  EXPECT_EQ(TickAndTake(0.02),
            (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "d.Start", "e.Start", "e.FixedUpdate",
                                      "b.Update", "d.Update", "a.LateUpdate", "a.OnGUI"}));
  EXPECT_EQ(TickAndTake(0.01), (std::vector<std::string>{"b.Update", "d.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(FrameHooksTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* spawner = engine.CreateObject("o")->AddComponent<Spawner>("s");
  EXPECT_EQ(TickAndTake(), (std::vector<std::string>{"s.Start", "s.Update"}));
  ASSERT_NE(spawner->spawned, nullptr);
  // The new component's Start runs ahead of the spawner's Update, although it was created later,
  // because starts come before updates in a frame.
  EXPECT_EQ(TickAndTake(), (std::vector<std::string>{"s+.Start", "s.Update", "s+.Update"}));
}

TEST_F(FrameHooksTest, ComponentDisabledBeforeStartStartsOnceEnabled) {
  Object* o = engine.CreateObject("o");
  auto* late = o->AddComponent<Updater>("u");
  // Disabled before its first frame, so its Start is put off, not lost, and still runs just once.
  late->SetEnabled(false);
  EXPECT_TRUE(TickAndTake().empty());
  EXPECT_TRUE(TickAndTake().empty());
  late->SetEnabled(true);
  EXPECT_EQ(TickAndTake(), (std::vector<std::string>{"u.Start", "u.Update"}));
  EXPECT_EQ(TickAndTake(), (std::vector<std::string>{"u.Update"}));
}

TEST_F(FrameHooksTest, DestroyedComponentsAndObjectsAreNoLongerVisited) {
  Object* keep = engine.CreateObject("keep");
  Object* gone = engine.CreateObject("gone");
  auto* first = keep->AddComponent<Updater>("k1");
  keep->AddComponent<LateAndGui>("k2");
  gone->AddComponent<Updater>("g");
  gone->AddComponent<Fixed>("gf");
  TickAndTake();
  engine.Destroy(first);
  engine.Destroy(gone);
  // The record of this tick is dropped; the destroyed parts must be gone by the one after it.
  TickAndTake();
  // Uses 0.02 so that a fixed step is due and the destroyed Fixed component would show if it were
  // still visited.
  EXPECT_EQ(TickAndTake(0.02), (std::vector<std::string>{"k2.LateUpdate", "k2.OnGUI"}));
}

}  // namespace
