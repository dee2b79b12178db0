// Covers src/engine/engine.cpp, src/engine/log.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

using namespace eng;

namespace {

// Records the hooks that the engine calls on components and compares them with an expected
// sequence. Probes append their id and the hook's name to the vector this pointer refers to, and
// the fixture points it at its own vector before each test body, so a probe may only run while a
// fixture is set up. Tests then create, activate, destroy or load objects and call Tick, since
// Start, the updates and deferred destruction and scene changes happen there.
std::vector<std::string>* g_calls;

class Probe : public Component {
 public:
  explicit Probe(std::string id) : id_(std::move(id)) {}
  void Awake() override { g_calls->push_back(id_ + ".Awake"); }
  void OnEnable() override { g_calls->push_back(id_ + ".OnEnable"); }
  void Start() override { g_calls->push_back(id_ + ".Start"); }
  void Update() override { g_calls->push_back(id_ + ".Update"); }
  void LateUpdate() override { g_calls->push_back(id_ + ".LateUpdate"); }
  void OnDisable() override { g_calls->push_back(id_ + ".OnDisable"); }
  void OnDestroy() override { g_calls->push_back(id_ + ".OnDestroy"); }

 private:
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  std::vector<std::string> calls;
  // Declared after calls so that it is destroyed first; a hook that runs while the engine is torn
  // down still finds a live vector to append to.
  Engine engine;
};

// Awake and OnEnable run inside AddComponent, while Start waits for the first Tick and does not
// come again in the second. Destroy only marks the object, so it still gets that frame's Update
// and LateUpdate before OnDisable and OnDestroy.
TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  Object* o = engine.CreateObject("o");
  o->AddComponent<Probe>("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  calls.clear();
  engine.Tick(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
  calls.clear();
  engine.Destroy(o);
  EXPECT_TRUE(o->IsAlive());  // destroyed at the end of the frame
  engine.Tick(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

// An inactive parent holds back even Awake, and a Tick in between does not change that. Switching
// the parent on wakes the child at once, without a Tick.
TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
  Object* parent = engine.CreateObject("p");
  parent->SetActive(false);
  Object* child = engine.CreateObject("c", parent);
  child->AddComponent<Probe>("c");
  EXPECT_TRUE(calls.empty());
  engine.Tick(0.1);
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
  // The child's own flag was never changed; only the combined state with its parent is off.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
}

// Destroying one component must leave the object and its other component alone, while destroying
// the object empties the references to its components too. After the Tick the raw pointer to a
// destroyed target dangles, so only the Ref may be asked.
TEST_F(LifecycleTest, RefEmptiesWhenObjectOrComponentIsDestroyed) {
  Object* o = engine.CreateObject("o");
  auto* p = o->AddComponent<Probe>("a");
  auto* q = o->AddComponent<Probe>("b");
  Ref<Object> ro(o);
  Ref<Probe> rp(p);
  Ref<Probe> rq(q);
  engine.Destroy(q);
  engine.Tick(0.1);
  EXPECT_TRUE(ro);
  EXPECT_TRUE(rp);
  EXPECT_FALSE(rq);
  EXPECT_EQ(o->GetComponents<Probe>().size(), 1u);
  engine.Destroy(o);
  engine.Tick(0.1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(engine.Find("o"), nullptr);
}

TEST_F(LifecycleTest, WorldPositionFollowsParents) {
  Object* p = engine.CreateObject("p");
  p->transform().localPosition = {1, 2, 3};
  p->transform().localRotation = Quat::AngleAxis(90, {0, 1, 0});
  Object* c = engine.CreateObject("c", p);
  c->transform().localPosition = {0, 0, 1};
  // Turning 90 degrees about Y takes the child's local (0, 0, 1) to (1, 0, 0); adding the parent's
  // (1, 2, 3) gives (2, 2, 3).
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 3, 1e-5);
  // SetPosition takes world coordinates, so the parent's offset and turn must be undone when
  // storing the local position for the same point to be read back.
  c->transform().SetPosition({0, 1.6f, 5});
  Vec3 back = c->transform().position();
  EXPECT_NEAR(back.y, 1.6f, 1e-5);
  EXPECT_NEAR(back.z, 5, 1e-5);
}

TEST_F(LifecycleTest, FindByPathIncludesInactiveObjects) {
  Object* root = engine.CreateObject("Canvas_MO");
  Object* page = engine.CreateObject("Page_X", root);
  Object* btn = engine.CreateObject("okButton", page);
  page->SetActive(false);
  EXPECT_EQ(engine.Find("Canvas_MO/Page_X/okButton"), btn);
  EXPECT_EQ(btn->Path(), "Canvas_MO/Page_X/okButton");
  EXPECT_EQ(engine.Find("Canvas_MO/Nope"), nullptr);
}

// Scenes

class Survivor : public Component {};

TEST_F(LifecycleTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
  engine.scenes().Register("first", [](Engine& e) {
    Object* keep = e.CreateObject("Keep");
    keep->AddComponent<Survivor>();
    e.DontDestroyOnLoad(keep);
    e.CreateObject("A")->AddComponent<Probe>("a");
  });
  engine.scenes().Register("second", [](Engine& e) {
    e.CreateObject("B")->AddComponent<Probe>("b1");
    e.CreateObject("C")->AddComponent<Probe>("b2");
  });
  engine.scenes().LoadImmediately("first");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // This Tick uses up a.Start, so the sequence expected below begins with a.Update.
  engine.Tick(0.1);
  calls.clear();
  // Scenes are numbered from 0 in the order they were registered, so 1 is "second".
  engine.scenes().Load(1);
  EXPECT_EQ(engine.scenes().CurrentName(), "first");  // deferred to the end of the frame
  engine.Tick(0.1);
  EXPECT_EQ(engine.scenes().CurrentName(), "second");
  // Old objects end before the new ones wake, and the new ones wake in creation order.
  std::vector<std::string> expected{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy",
                                    "b1.Awake", "b1.OnEnable",  "b2.Awake",    "b2.OnEnable"};
  EXPECT_EQ(calls, expected);
  EXPECT_NE(engine.Find("Keep"), nullptr);
  EXPECT_EQ(engine.Find("A"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndIgnored) {
  LogCapture log;
  engine.scenes().Register("only", [](Engine&) {});
  engine.scenes().Load("missing");
  // Only position 0 is registered. Both bad requests are logged, and with nothing loaded the
  // current name stays empty.
  engine.scenes().Load(4);
  engine.Tick(0.1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'missing'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "position 4"));
  EXPECT_EQ(engine.scenes().CurrentName(), "");
}

// Asks for its own destruction from within Awake. The flag is static because the instance is gone
// by the time the test looks at it.
class SelfRemover : public Component {
 public:
  void Awake() override { engine().Destroy(&object()); }
  void Start() override { started = true; }
  static inline bool started = false;
};

TEST_F(LifecycleTest, ObjectDestroyedWhileWakingNeverStarts) {
  engine.scenes().Register("s", [](Engine& e) { e.CreateObject("dup")->AddComponent<SelfRemover>(); });
  engine.scenes().Register("t", [](Engine&) {});
  engine.scenes().Load("s");
  engine.Tick(0.1);
  // The scene loads at the end of the first Tick, so this second one is where Start would run if
  // the object had survived.
  engine.Tick(0.1);
  EXPECT_FALSE(SelfRemover::started);
  EXPECT_EQ(engine.Find("dup"), nullptr);
}

}  // namespace
