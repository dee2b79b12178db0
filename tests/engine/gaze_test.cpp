// Covers src/engine/camera.cpp, src/engine/engine.cpp, src/engine/gaze_bar.cpp, src/engine/gaze_caster.cpp,
// src/engine/gaze_reticle.cpp, src/engine/gaze_selection.cpp, src/engine/gaze_target.cpp, src/engine/ui.cpp.
// The gaze layer without the system: the reticle's fill, the head ray against
// world canvases, the bar's geometry and the scripted gaze.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gaze_bar.h"
#include "engine/gaze_caster.h"
#include "engine/gaze_reticle.h"
#include "engine/gaze_selection.h"
#include "engine/gaze_target.h"
#include "engine/ui.h"
#include "support/allocation_count.h"

namespace eng {
namespace {

// Drives the gaze layer with simulated frames, with no headset involved. The reticle tests run a
// fill as a routine on a control and count the clicks it ends in. The caster tests turn a camera
// in front of a world canvas, tick the engine so that the ray is cast again, and read the over and
// out events the button raised. Much rests on the order of those ticks, since a control counts as
// looked at only when the gaze moves onto it, not when it appears beneath it. The bar tests are
// plain geometry and need no ticks.
class Host : public Component {};

// The reticle and the control sit on separate objects, so a test can disable or destroy the
// control that runs the fill while the reticle lives on.
class ReticleTest : public ::testing::Test {
 protected:
  Engine engine;
  GazeReticle* reticle = engine.CreateObject("GazeReticle")->AddComponent<GazeReticle>();
  Host* control = engine.CreateObject("control")->AddComponent<Host>();
  int clicks = 0;
  ListenerId listener = reticle->AddClickListener([this] { ++clicks; });
  // Simulates time as whole frames. The count is rounded because a quotient such as 1.45 / 0.05
  // may come out just under 29, and truncation would then lose a frame.
  void Seconds(double s, double dt = 0.05) {
    for (int i = 0; i < std::lround(s / dt); ++i) engine.Tick(dt);
  }
};

TEST_F(ReticleTest, FillsOverItsWaitThenClicksOnceAndHides) {
  control->StartRoutine(reticle->FillRadial());
  EXPECT_TRUE(reticle->IsRadialActive());
  EXPECT_EQ(reticle->FillAmount(), 0);
  Seconds(0.5);
  // The fill takes 2 s, so 0.5 s gives a quarter.
  EXPECT_NEAR(reticle->FillAmount(), 0.25f, 1e-4);
  // Brings the total to 1.95 s, one frame short of the full wait, so the click must not have come
  // yet.
  Seconds(1.45);
  EXPECT_EQ(clicks, 0);
  Seconds(0.05);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(reticle->IsRadialActive());
  Seconds(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ReticleTest, HidingOrANewFillEndsAFillWithoutItsClick) {
  control->StartRoutine(reticle->FillRadial());
  Seconds(1);
  reticle->HideRadial();
  // Long enough for the hidden fill to have completed had it kept running.
  Seconds(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(reticle->IsRadialActive());

  control->StartRoutine(reticle->FillRadial());
  Seconds(1);
  control->StartRoutine(reticle->FillRadial());  // the first one gives way
  // The first fill would be at 2.5 s by now and would have clicked; the second is at 1.5 of 2 s,
  // hence 0.75.
  Seconds(1.5);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(reticle->FillAmount(), 0.75f, 1e-4);
  Seconds(0.5);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ReticleTest, AFillWhoseControlGoesTakesTheRadialDown) {
  control->StartRoutine(reticle->FillRadial());
  Seconds(1);
  control->object().SetActive(false);
  // Checked without a tick: deactivating the control takes the radial down at once, not on the
  // next frame.
  EXPECT_FALSE(reticle->IsRadialActive());
  control->object().SetActive(true);
  const RoutineHandle fill = control->StartRoutine(reticle->FillRadial());
  Seconds(0.5);
  engine.Destroy(&control->object());
  // The destroy is carried out by a frame, so one tick has to pass before the checks.
  engine.Tick(0.01);
  EXPECT_FALSE(reticle->IsRadialActive());
  EXPECT_FALSE(engine.routines().IsRunning(fill));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ReticleTest, ASelectionListensOnlyToTheLastControl) {
  int other = 0;
  ListenerId mine = 0;
  RoutineHandle fill;
  // The listener id and the routine handle are passed in here and again to EndGazeSelection, which
  // needs the same pair to undo this selection.
  StartGazeSelection(*control, mine, fill, [&other] { ++other; });
  EXPECT_EQ(reticle->ClickListenerCount(), 1u);  // the earlier listener is cleared
  Seconds(1);
  EndGazeSelection(*control, mine, fill);
  EXPECT_EQ(reticle->ClickListenerCount(), 0u);
  EXPECT_FALSE(reticle->IsRadialActive());
  StartGazeSelection(*control, mine, fill, [&other] { ++other; });
  // The second selection needs the full 2 s again; the second spent in the ended one does not
  // count.
  Seconds(2);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(clicks, 0);
}

// A world canvas 5 m ahead of the main camera: "button" (a gaze target with
// a label inside) at its centre, a decoration beside it.
class CasterTest : public ::testing::Test {
 public:
  // The camera stays at the origin facing the canvas, so with no turn its ray meets the button's
  // centre. The label covers the whole button but has no target of its own, so a hit on it has to
  // count for the button.
  void SetUp() override {
    camera = engine.CreateObject("VrCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    canvas = WorldCanvas("Canvas_VR", 5);
    button = Rect("button", canvas, {0, 0}, {200, 100});
    target = button->AddComponent<GazeTarget>();
    target->onOver.AddListener([this](Vec3 p) {
      events.push_back("over");
      overAt = p;
    });
    target->onOut.AddListener([this] { events.push_back("out"); });
    Rect("label", button, {0, 0}, {200, 100});
    eng::Object* gaze = engine.CreateObject("GazeReticle");
    reticle = gaze->AddComponent<GazeReticle>();
    caster = gaze->AddComponent<GazeCaster>();
  }
  // At 0.0025 m per unit, the 1600 by 900 canvas measures 4 by 2.25 m.
  Object* WorldCanvas(const std::string& name, float z) {
    Object* o = engine.CreateObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->mode = Canvas::Mode::World;
    c->referenceSize = {1600, 900};
    c->worldScale = 0.0025f;
    o->transform().localPosition = {0, 0, z};
    return o;
  }
  // The image gives the rectangle something for the ray to hit. A rectangle added later to the
  // same parent lies over the earlier ones, which the panel cases use to cover the button.
  Object* Rect(const std::string& name, Object* parent, Vec2 at, Vec2 size) {
    Object* o = engine.CreateObject(name, parent);
    o->transform().anchoredPosition = at;
    o->transform().sizeDelta = size;
    o->AddComponent<UiImage>();
    return o;
  }
  void Turn(float yawDegrees) { camera->transform().localRotation = Quat::Euler(0, yawDegrees, 0); }
  // The head turns away and back onto the button: the gaze moves onto it.
  void LookOn() {
    // The tick while turned away matters: without it the caster would see no movement onto the
    // button and would hold it instead of raising over.
    Turn(90);
    engine.Tick(0.02);
    Turn(0);
    engine.Tick(0.02);
  }

  std::vector<std::string> events;  // outlives the engine: its last out lands here
  Vec3 overAt{};
  Engine engine;
  Object* camera = nullptr;
  Object* canvas = nullptr;
  Object* button = nullptr;
  GazeTarget* target = nullptr;
  GazeReticle* reticle = nullptr;
  GazeCaster* caster = nullptr;
};

TEST_F(CasterTest, TheHeadRayRaisesOverAndOutAsTheCameraTurns) {
  Turn(90);
  engine.Tick(0.02);
  Turn(0);  // onto the button
  engine.Tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"over"}));
  EXPECT_NEAR(overAt.z, 5, 1e-4);
  EXPECT_EQ(caster->Current(), target);
  ASSERT_TRUE(reticle->HitPoint());
  EXPECT_NEAR(reticle->HitPoint()->z, 5, 1e-4);
  engine.Tick(0.02);  // still there: nothing new
  EXPECT_EQ(events.size(), 1u);

  Turn(90);  // away from the canvas
  engine.Tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"over", "out"}));
  EXPECT_FALSE(reticle->HitPoint());
  // The button is 200 units or 0.5 m wide, so its edge is 0.25 m from the centre, and 5 * tan(3°)
  // = 0.262 m falls just outside.
  Turn(3);  // 0.26 m right: beside the button, on the canvas
  engine.Tick(0.02);
  EXPECT_EQ(events.size(), 2u);
  Turn(-1);  // 0.09 m left: on it again, off its centre
  engine.Tick(0.02);
  EXPECT_EQ(events.size(), 3u);
  // A turn of one degree to the left meets the canvas at -5 * tan(1°), about -0.087 m.
  EXPECT_NEAR(overAt.x, -5 * std::tan(1 * 3.14159265f / 180), 1e-3);
  // The target keeps the point it was given, so it can be read later without listening to the
  // event.
  EXPECT_NEAR(target->GazePoint().x, overAt.x, 1e-5);
}

// A control that comes under a gaze that has not moved onto it is held: no
// over, so no fill, until the gaze has left it once.
struct HoldCase {
  const char* name;
  void (*before)(CasterTest& t);  // the head rests on the canvas, beside or on the button
  void (*appear)(CasterTest& t);  // the button comes under the gaze
};

class CasterHoldTest : public CasterTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(CasterHoldTest, AControlThatAppearsUnderAStillGazeWaitsForTheGazeToLeaveIt) {
  // Runs the case's setup and one tick first, so the caster has seen the gaze at rest before the
  // button appears.
  GetParam().before(*this);
  engine.Tick(0.02);
  // The setup may have raised an over and an out of its own; only what follows the appearance
  // counts.
  events.clear();
  GetParam().appear(*this);
  for (int k = 0; k < 200; ++k) engine.Tick(0.02);  // 4 s of a still head
  EXPECT_TRUE(events.empty());
  // A held control is current for the caster and yet not over, so the two must not be taken for
  // the same state.
  EXPECT_EQ(caster->Current(), target);
  EXPECT_TRUE(caster->IsHeld());
  EXPECT_FALSE(target->IsOver());

  Turn(3);  // off it
  engine.Tick(0.02);
  EXPECT_TRUE(events.empty());  // it never had the gaze
  Turn(0);                      // and back: now it is looked at
  engine.Tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"over"}));
  EXPECT_FALSE(caster->IsHeld());
}

// In "AtTheStart" nothing is changed: the button is already under the gaze in the first frame,
// which is enough to hold it. The other cases first look at the button properly, then take it away
// and bring it back, which shows that an earlier over does not carry across.
INSTANTIATE_TEST_SUITE_P(
    Cases, CasterHoldTest,
    testing::Values(HoldCase{"AtTheStart", [](CasterTest&) {}, [](CasterTest&) {}},
                    HoldCase{"Shown",
                             [](CasterTest& t) {
                               t.LookOn();
                               t.button->SetActive(false);
                             },
                             [](CasterTest& t) { t.button->SetActive(true); }},
                    HoldCase{"PopUpClosed",  // a panel over it goes: the button under the gaze
                             [](CasterTest& t) {
                               t.LookOn();
                               t.Rect("panel", t.canvas, {0, 0}, {800, 400});
                             },
                             [](CasterTest& t) { t.engine.Destroy(t.engine.Find("Canvas_VR/panel")); }},
                    HoldCase{"MadeInteractable",
                             [](CasterTest& t) {
                               t.LookOn();
                               t.canvas->AddComponent<UiGroup>()->interactable = false;
                             },
                             [](CasterTest& t) { t.canvas->GetComponent<UiGroup>()->interactable = true; }},
                    HoldCase{"MovedUnderTheReticle",
                             [](CasterTest& t) {
                               t.LookOn();
                               // 400 units are 1 m, which puts the button's near edge 0.75 m from
                               // the resting gaze.
                               t.button->transform().anchoredPosition = {400, 0};
                             },
                             [](CasterTest& t) {
                               t.button->transform().anchoredPosition = {0, 0};
                             }},
                    HoldCase{"ShownUnderATremblingHead",
                             [](CasterTest& t) {
                               t.LookOn();
                               t.button->SetActive(false);
                             },
                             [](CasterTest& t) {
                               t.button->SetActive(true);
                               // 0.3 degrees move the point by about 0.026 m at 5 m. Both the old
                               // and the new point lie within the button, so the movement does not
                               // count as coming onto it.
                               t.Turn(0.3f);  // a head is never quite still
                             }}),
    [](const testing::TestParamInfo<HoldCase>& i) { return std::string(i.param.name); });

TEST_F(CasterTest, TheTriggerClicksEvenAHeldControl) {
  int clicks = 0;
  target->onClick.AddListener([&clicks] { ++clicks; });
  bool pressed = false;
  // The caster asks this function for the trigger's state, so the test presses by changing the
  // captured flag.
  caster->triggerPressed = [&pressed] { return pressed; };
  // This first frame runs with the trigger up and leaves the button held, the state the press is
  // to be tried on.
  engine.Tick(0.02);
  ASSERT_TRUE(caster->IsHeld());
  pressed = true;  // a press is meant
  engine.Tick(0.02);
  EXPECT_EQ(clicks, 1);
}

struct BlockCase {
  const char* name;
  void (*change)(CasterTest& t);
  bool over;
};

class CasterBlockTest : public CasterTest, public testing::WithParamInterface<BlockCase> {};

TEST_P(CasterBlockTest, OnlyActiveInteractableTargetsOnTopTakeTheGaze) {
  // The change comes before LookOn so that the gaze does move onto the button; a held button would
  // raise no over and the blocking cases would pass for the wrong reason.
  GetParam().change(*this);
  LookOn();
  EXPECT_EQ(!events.empty(), GetParam().over);
}

// On the button's own canvas a panel over it blocks the gaze even without a target, unless its
// image has raycasts switched off. A nearer canvas blocks only if what the ray meets there is a
// target: the image at 1 m lets the gaze through, the target at 2 m takes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CasterBlockTest,
    testing::Values(
        BlockCase{"Plain", [](CasterTest&) {}, true},
        BlockCase{"Hidden", [](CasterTest& t) { t.button->SetActive(false); }, false},
        BlockCase{"TargetDisabled", [](CasterTest& t) { t.target->SetEnabled(false); }, false},
        BlockCase{"GroupNotInteractable",
                  [](CasterTest& t) { t.canvas->AddComponent<UiGroup>()->interactable = false; }, false},
        BlockCase{"CanvasHidden", [](CasterTest& t) { t.canvas->SetActive(false); }, false},
        BlockCase{"PanelDrawnOver",
                  [](CasterTest& t) {
                    t.Rect("panel", t.canvas, {0, 0}, {800, 400});
                  },
                  false},
        BlockCase{"ImageWithoutRaycastsOver",
                  [](CasterTest& t) {
                    t.Rect("shade", t.canvas, {0, 0}, {800, 400})->GetComponent<UiImage>()->raycastTarget = false;
                  },
                  true},
        BlockCase{"NearerCanvasWithoutTargets",
                  [](CasterTest& t) {
                    t.Rect("arrow", t.WorldCanvas("Arrows", 1), {0, 0}, {100, 100});
                  },
                  true},
        BlockCase{"NearerCanvasWithATarget",
                  [](CasterTest& t) {
                    t.Rect("near", t.WorldCanvas("Near", 2), {0, 0}, {100, 100})->AddComponent<GazeTarget>();
                  },
                  false},
        BlockCase{"TooFar", [](CasterTest& t) { t.caster->maxDistance = 4; }, false}),
    [](const testing::TestParamInfo<BlockCase>& i) { return std::string(i.param.name); });

TEST_F(CasterTest, AScriptedGazeReplacesTheHead) {
  Object* other = Rect("other", canvas, {500, 0}, {200, 100});
  other->AddComponent<GazeTarget>();
  auto* script = engine.CreateObject("ScriptedGaze")->AddComponent<ScriptedGaze>();
  caster->Follow(script);
  engine.Tick(0.02);
  EXPECT_TRUE(events.empty());                            // the camera looks at the button, the script at nothing
  script->RestOn(engine.Find("Canvas_VR/button/label"));  // inside the button: the button's target
  // Refresh casts at once, so the over is there without another tick.
  caster->Refresh();
  EXPECT_EQ(events, (std::vector<std::string>{"over"}));
  script->RestOn(other);
  engine.Tick(0.02);
  // The other target has no listeners here, so just the button's out is added.
  EXPECT_EQ(events, (std::vector<std::string>{"over", "out"}));
  ASSERT_TRUE(reticle->HitPoint());
  // 500 units at 0.0025 m each put its centre 1.25 m to the right.
  EXPECT_NEAR(reticle->HitPoint()->x, 500 * 0.0025f, 1e-4);
  caster->object().SetActive(false);  // no gaze input: what it rested on is left
  EXPECT_EQ(caster->Current(), nullptr);
}

TEST_F(CasterTest, AStillScriptedGazeMeetsWhateverComesAlongItsRay) {
  auto* script = engine.CreateObject("ScriptedGaze")->AddComponent<ScriptedGaze>();
  caster->Follow(script);
  camera->transform().localPosition = {-0.5f, 0, 0};
  script->HoldStill({0.1f, 0, 1});  // the camera's own axes: 0.5 m right at 5 m, the button's centre
  caster->Refresh();
  EXPECT_EQ(events, (std::vector<std::string>{"over"}));
  // The camera stands at -0.5 and the ray has gone 0.5 m to the right by the time it is 5 m out,
  // which gives 0.
  EXPECT_NEAR(overAt.x, 0, 1e-4);
  button->SetActive(false);
  engine.Tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"over", "out"}));
  button->SetActive(true);  // back under the still gaze: held
  for (int k = 0; k < 100; ++k) engine.Tick(0.02);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_TRUE(caster->IsHeld());
  // Resting on nothing for a frame makes the gaze leave the button, which ends the hold; the same
  // direction set again then counts as moving onto it.
  script->RestOn(nullptr);
  engine.Tick(0.02);
  script->HoldStill({0.1f, 0, 1});  // the script moves the gaze onto it
  engine.Tick(0.02);
  EXPECT_EQ(events, (std::vector<std::string>{"over", "out", "over"}));
}

TEST_F(CasterTest, ASteadyGazeAllocatesNothing) {
  // A negative count means that allocations are not tracked in this build, so a difference of two
  // counts would prove nothing.
  if (render_test::Allocations() < 0) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
  // A second canvas further along the ray gives the caster more than one to go through in the
  // frames that are counted.
  Rect("panel", WorldCanvas("Behind", 8), {0, 0}, {1600, 900});
  LookOn();
  ASSERT_EQ(caster->Current(), target);
  // Read after the gaze has settled, so that the work of moving onto the button is not counted.
  long long before = render_test::Allocations();
  for (int i = 0; i < 10; ++i) engine.Tick(0.02);
  EXPECT_EQ(render_test::Allocations() - before, 0) << "head ray";

  auto* script = engine.CreateObject("ScriptedGaze")->AddComponent<ScriptedGaze>();
  script->RestOn(button);
  caster->Follow(script);
  // One uncounted frame lets the switch to the script settle before counting begins.
  engine.Tick(0.02);
  before = render_test::Allocations();
  for (int i = 0; i < 10; ++i) engine.Tick(0.02);
  EXPECT_EQ(render_test::Allocations() - before, 0) << "scripted gaze";
  // The script rests on the button the head was already looking at, so the change of source raises
  // neither an out nor a second over.
  EXPECT_EQ(events, (std::vector<std::string>{"over"}));
}

TEST(GazeBarTest, MeasuresFromItsStartOverItsWidth) {
  Engine engine;
  Object* canvas = engine.CreateObject("Canvas_VR");
  auto* c = canvas->AddComponent<Canvas>();
  c->mode = Canvas::Mode::World;
  c->worldScale = 0.01f;
  Object* o = engine.CreateObject("bar", canvas);
  o->transform().anchoredPosition = {100, 0};
  o->transform().sizeDelta = {400, 50};  // 4 m, from x = -1 to 3
  auto* fill = o->AddComponent<UiImage>();
  auto* bar = o->AddComponent<GazeBar>();
  bar->fillImage = fill;
  EXPECT_NEAR(bar->StartPointPosition().x, -1, 1e-4);
  EXPECT_NEAR(bar->Width(), 4, 1e-4);
  // The point is 1 m from the left end at -1 on a 4 m bar, hence 0.25.
  EXPECT_NEAR(bar->FractionAt({0, 0, 0}), 0.25f, 1e-4);
  // 10 m along a 4 m bar would be 2.5; the fraction is capped at 1.
  EXPECT_FLOAT_EQ(bar->FractionAt({9, 0, 0}), 1);

  Object* start = engine.CreateObject("start");
  start->transform().localPosition = {2, 0, 0};
  bar->startPoint = start;
  bar->width = 2;
  // A start point and a width that are set replace the bar's own measures: (2.5 - 2) / 2 = 0.25.
  EXPECT_NEAR(bar->FractionAt({2.5f, 0, 0}), 0.25f, 1e-4);
  // DrawFill caps its input too, so 1.5 fills the image exactly.
  bar->DrawFill(1.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 1);
  // With a width of 0 the bar measures its own rectangle again, so the loop below expects
  // fractions of 4 m.
  bar->width = 0;

  // A start point laid out at the bar's left end, as the settings page does.
  Object* end = engine.CreateObject("startPoint", o);
  // 200 units left of the bar's centre are 2 m, and the centre is at 1, so the start lies at -1.
  end->transform().anchoredPosition = {-200, 0};
  end->transform().sizeDelta = {0, 0};
  bar->startPoint = end;
  for (const float at : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_NEAR(bar->FractionAt({-1 + 4 * at, 0, 0}), at, 1e-4) << at;
  // With neither a set width nor a rectangle to measure, the fraction is 0 instead of the result
  // of a division by zero.
  o->transform().sizeDelta = {0, 50};  // no length at all
  EXPECT_FLOAT_EQ(bar->FractionAt({2.5f, 0, 0}), 0);
}

}  // namespace
}  // namespace eng
