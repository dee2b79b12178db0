// Covers src/app/driver/gaze_hook.cpp, src/app/driver/driver.cpp.
// The driver's gaze and click steps on a world canvas with the real caster.
#include "app/driver/gaze_hook.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/driver/driver.h"
#include "engine/engine.h"
#include "engine/gaze_caster.h"
#include "engine/gaze_reticle.h"
#include "engine/gaze_target.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace aed::driver {
namespace {

// Builds a small world canvas of gaze targets and runs driver scripts against it, recording the
// over, out and click events that the targets send. Run parses a script and hands it to a fresh
// Driver, while the engine, the hook and the output streams belong to the fixture, so a gaze set
// in one Run still holds in the next. Tests change the scene between Runs and compare the whole
// event list, which also proves that nothing extra happened. AddGaze has to be called before a
// script can gaze; clicks work without it.
class GazeHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Object* camera = engine.CreateObject("VrCamera");
    camera->tag = "MainCamera";  // looks straight at okBtn: only the script counts
    canvas = engine.CreateObject("Canvas_VR");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->mode = eng::Canvas::Mode::World;
    canvas->transform().localPosition = {0, 0, 5};
    group = canvas->AddComponent<eng::UiGroup>();
    // The targets are 200 wide and 400 apart, so okBtn covers -100 to 100 and otherBtn 300 to 500,
    // and no gaze point can lie on two of them.
    Target("okBtn", {0, 0});
    Target("otherBtn", {400, 0});
    Target("hiddenBtn", {-400, 0})->SetActive(false);
    // An image without a GazeTarget, for the scripts that must be refused.
    engine.CreateObject("plain", canvas)->AddComponent<eng::UiImage>();
  }
  eng::Object* Target(const std::string& name, eng::Vec2 at) {
    eng::Object* o = engine.CreateObject(name, canvas);
    o->transform().anchoredPosition = at;
    o->transform().sizeDelta = {200, 100};
    o->AddComponent<eng::UiImage>();
    auto* t = o->AddComponent<eng::GazeTarget>();
    // The name is captured by copy because the listener outlives this call and its reference
    // parameter.
    t->onOver.AddListener([this, name](eng::Vec3 p) {
      events.push_back("over " + name);
      points.push_back(p);
    });
    t->onOut.AddListener([this, name] { events.push_back("out " + name); });
    t->onClick.AddListener([this, name] { events.push_back("click " + name); });
    return o;
  }
  // Kept out of SetUp so that a test can also run a scene with no caster.
  void AddGaze() {
    eng::Object* o = engine.CreateObject("GazeReticle");
    reticle = o->AddComponent<eng::GazeReticle>();
    o->AddComponent<eng::GazeCaster>();
  }
  int Run(const std::string& text) {
    ParsedScript s = ParseScript(text);
    EXPECT_FALSE(s.error);
    DriverSettings settings;
    settings.scriptName = "t.script";
    Driver d(engine, log, settings, out, err);
    d.AddTarget(&hook);
    return d.Run(s.commands);
  }

  std::vector<std::string> events;  // outlive the engine: a last out may land here
  std::vector<eng::Vec3> points;
  eng::LogCapture log;
  eng::Engine engine;
  GazeHook hook{engine};  // before the scene's caster, as in a run
  std::ostringstream out, err;
  eng::Object* canvas = nullptr;
  eng::UiGroup* group = nullptr;
  eng::GazeReticle* reticle = nullptr;
};

TEST_F(GazeHookTest, TheGazeRestsWhereTheScriptPutsItAndNowhereElse) {
  AddGaze();
  // The first five frames must add no event, although the camera faces okBtn from the start.
  ASSERT_EQ(Run("frames 5\n"
                "gaze Canvas_VR/otherBtn\nframes 3\n"
                "gaze Canvas_VR/okBtn\n"
                "click Canvas_VR/okBtn\n"
                "gaze none\nframes 2\n"),
            0)
      << err.str();
  EXPECT_EQ(events,
            (std::vector<std::string>{"over otherBtn", "out otherBtn", "over okBtn", "click okBtn", "out okBtn"}));
  ASSERT_EQ(points.size(), 2u);
  // The button sits 400 canvas units to the side, and at 0.0025 world units each that makes x = 1.
  // The canvas stands at z = 5, which is the depth of the hit.
  EXPECT_NEAR(points[0].x, 400 * 0.0025f, 1e-4);  // the centre of the rect
  EXPECT_NEAR(points[0].z, 5, 1e-4);
  EXPECT_FALSE(reticle->HitPoint());
}

TEST_F(GazeHookTest, AGazeThatCannotBeTakenLeavesAndIsMovedBackOnlyByTheScript) {
  AddGaze();
  ASSERT_EQ(Run("gaze Canvas_VR/okBtn\nframes 1\n"), 0) << err.str();
  group->interactable = false;
  ASSERT_EQ(Run("frames 1\n"), 0);
  group->interactable = true;  // back under a gaze that has not moved: held
  // The long wait would show a late over or click if the held gaze took the button up again by
  // itself; the list stays at two events.
  ASSERT_EQ(Run("frames 150\n"), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"over okBtn", "out okBtn"}));
  ASSERT_EQ(Run("gaze Canvas_VR/okBtn\nframes 1\n"), 0) << err.str();
  EXPECT_EQ(events, (std::vector<std::string>{"over okBtn", "out okBtn", "over okBtn"}));
}

TEST_F(GazeHookTest, AStillGazeMeetsWhatComesToItsPointAndPressesNothingThatAppears) {
  AddGaze();
  ASSERT_EQ(Run("gaze still Canvas_VR/otherBtn\nframes 1\n"), 0) << err.str();
  ASSERT_EQ(events, (std::vector<std::string>{"over otherBtn"}));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].x, 400 * 0.0025f, 1e-3);
  // The page changes under the still head: another control takes the point.
  engine.Find("Canvas_VR/otherBtn")->SetActive(false);
  // okBtn moves to the place otherBtn had, straight under the unmoved gaze point.
  engine.Find("Canvas_VR/okBtn")->transform().anchoredPosition = {400, 0};
  ASSERT_EQ(Run("frames 150\n"), 0);
  // otherBtn reports its out, but okBtn gets neither an over nor a click in 150 frames. Only after
  // the script drops the gaze and sets a new one does okBtn report an over.
  EXPECT_EQ(events, (std::vector<std::string>{"over otherBtn", "out otherBtn"}));
  ASSERT_EQ(Run("gaze none\nframes 1\ngaze still Canvas_VR/okBtn\nframes 1\n"), 0) << err.str();
  EXPECT_EQ(events, (std::vector<std::string>{"over otherBtn", "out otherBtn", "over okBtn"}));
}

struct RefusalCase {
  const char* name;
  const char* script;
  // Text that must appear somewhere in the driver's error output.
  const char* failure;
};

class GazeRefusalTest : public GazeHookTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(GazeRefusalTest, SaysWhy) {
  AddGaze();
  // This case needs a changed scene as well as a script and is picked out by its name, so renaming
  // it in the list below means changing it here too.
  if (std::string(GetParam().name) == "NotInteractable") group->interactable = false;
  EXPECT_EQ(Run(GetParam().script), 1);
  EXPECT_NE(err.str().find(GetParam().failure), std::string::npos) << err.str();
  // A refused step must fail before any target hears of it.
  EXPECT_TRUE(events.empty());
}

// The last argument makes each case's name part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GazeRefusalTest,
    testing::Values(
        RefusalCase{"GazeOnPlain", "gaze Canvas_VR/plain", "(\"Canvas_VR/plain\" has no gaze target)"},
        RefusalCase{"ClickOnPlain", "click Canvas_VR/plain", "(\"Canvas_VR/plain\" has no gaze target)"},
        RefusalCase{"ClickHidden", "click Canvas_VR/hiddenBtn", "(\"Canvas_VR/hiddenBtn\" is inactive)"},
        RefusalCase{"GazeHidden", "gaze Canvas_VR/hiddenBtn", "(\"Canvas_VR/hiddenBtn\" is inactive)"},
        RefusalCase{"StillOnHidden", "gaze still Canvas_VR/hiddenBtn", "(\"Canvas_VR/hiddenBtn\" is inactive)"},
        RefusalCase{"NotInteractable", "click Canvas_VR/okBtn", "(\"Canvas_VR/okBtn\" is not interactable)"}),
    [](const testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(GazeHookTest, WithoutACasterThereIsNoGazeButTargetsStillClick) {
  EXPECT_EQ(Run("gaze Canvas_VR/okBtn\n"), 1);
  EXPECT_NE(err.str().find("(no gaze input in the scene)"), std::string::npos) << err.str();
  ASSERT_EQ(Run("click Canvas_VR/okBtn\n"), 0) << err.str();
  // The click arrives alone, with no over before it, since no gaze ever rested on the button.
  EXPECT_EQ(events, (std::vector<std::string>{"click okBtn"}));
}

}  // namespace
}  // namespace aed::driver
