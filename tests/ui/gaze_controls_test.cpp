// Covers src/ui/mobile_button_base.cpp, src/ui/simple_element.cpp, src/ui/vr_bar.cpp, src/ui/vr_button.cpp,
// src/ui/vr_language_double_button.cpp, src/ui/vr_toggle.cpp.
// The viewer's gaze controls on a world canvas, driven through the gaze caster.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gaze_caster.h"
#include "engine/gaze_reticle.h"
#include "engine/gaze_target.h"
#include "ui/mobile_button_base.h"
#include "ui/simple_element.h"
#include "ui/vr_bar.h"
#include "ui/vr_button.h"
#include "ui/vr_language_double_button.h"
#include "ui/vr_toggle.h"
#include "ui_fixture.h"

namespace aed::uitest {
namespace {

// A world canvas 5 m ahead with two gaze buttons side by side, the scene's
// reticle (2 s) and a caster that follows a scripted gaze.
class GazeTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    eng::Object* gaze = engine.CreateObject("GazeReticle");
    reticle = gaze->AddComponent<eng::GazeReticle>();
    script = engine.CreateObject("ScriptedGaze")->AddComponent<eng::ScriptedGaze>();
    caster = gaze->AddComponent<eng::GazeCaster>();
    canvas = engine.CreateObject("Canvas_VR");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->mode = eng::Canvas::Mode::World;
    c->referenceSize = {1600, 900};
    // At 0.0025 m per unit a default control of 300 x 100 units is 0.75 m x 0.25 m. Two of them at
    // -300 and 300 leave 300 units between their edges, so the gaze can rest on one at a time.
    c->worldScale = 0.0025f;
    canvas->transform().localPosition = {0, 0, 5};
  }

  // Creates what a gaze control needs on its object. The target is added here, before the control
  // itself, and VR_Button then works with it without being handed it.
  eng::Object* Control(const std::string& name, eng::Vec2 at, eng::Vec2 size = {300, 100}) {
    eng::Object* o = engine.CreateObject(name, canvas);
    o->transform().anchoredPosition = at;
    o->transform().sizeDelta = size;
    o->AddComponent<eng::UiImage>();
    o->AddComponent<eng::GazeTarget>();
    return o;
  }
  // Passing null for clicks leaves the button without a callback, which some tests need and others
  // fill in later.
  VR_Button* Button(const std::string& name, eng::Vec2 at, int* clicks) {
    auto* b = Control(name, at)->AddComponent<VR_Button>();
    if (clicks) b->Initialize(Action([clicks] { ++*clicks; }));
    return b;
  }
  // Refreshing at once makes the change of gaze count without a frame in between. Otherwise
  // looking away and straight back, with no wait between, could go unnoticed.
  void Gaze(eng::Object* o) {
    script->RestOn(o);
    caster->Refresh();
  }
  // Rounded to the nearest frame, because a plain cast would drop a frame whenever the division
  // lands just under a whole number.
  void Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds / frameSeconds))); }
  eng::GazeTarget* TargetOf(eng::Object* o) { return o->GetComponent<eng::GazeTarget>(); }

  eng::GazeReticle* reticle = nullptr;
  eng::ScriptedGaze* script = nullptr;
  eng::GazeCaster* caster = nullptr;
  eng::Object* canvas = nullptr;
};

// One step of a gaze cycle case: "gaze A", "gaze B", "gaze none",
// "wait S", "hide A".
struct CycleCase {
  const char* name;
  // Run in order. The words must match exactly, since a step that matches none of the tests in the
  // loop does nothing.
  std::vector<std::string> steps;
  int clicksA, clicksB;
  // Whether the radial is still on screen after the last step, which tells a running fill from one
  // that finished or was called off.
  bool radialShows;
};

class GazeCycleTest : public GazeTest, public testing::WithParamInterface<CycleCase> {};

// Besides the clicks on each button, the sounds must equal their sum, so a click without a sound
// or a sound without a click fails as well.
TEST_P(GazeCycleTest, TheReticleClicksOnlyTheControlLookedAtForTheWholeWait) {
  int a = 0, b = 0;
  eng::Object* first = &Button("firstBtn", {-300, 0}, &a)->object();
  eng::Object* second = &Button("secondBtn", {300, 0}, &b)->object();
  for (const std::string& step : GetParam().steps) {
    if (step == "gaze A") Gaze(first);
    if (step == "gaze B") Gaze(second);
    if (step == "gaze none") Gaze(nullptr);
    if (step == "hide A") first->SetActive(false);
    // The prefix is five characters long, so "wait 1.5" leaves "1.5" to be read as seconds.
    if (step.rfind("wait ", 0) == 0) Wait(std::stod(step.substr(5)));
  }
  EXPECT_EQ(a, GetParam().clicksA);
  EXPECT_EQ(b, GetParam().clicksB);
  EXPECT_EQ(VrClicks(), a + b);
  EXPECT_EQ(reticle->IsRadialActive(), GetParam().radialShows);
}

// The reticle needs 2 s on one control. 1.5 s on A and then 1.5 s on B make 3 s of looking but no
// click, because B starts from zero; 2.1 s on B clicks B alone. After a full fill, 3 s more on the
// same control must not click again.
INSTANTIATE_TEST_SUITE_P(
    Cases, GazeCycleTest,
    testing::Values(
        CycleCase{"OverStartsTheFill", {"gaze A", "wait 1"}, 0, 0, true},
        CycleCase{"AFullFillClicksOnce", {"gaze A", "wait 2.1", "wait 3"}, 1, 0, false},
        CycleCase{"OutBeforeTheEndStopsAndHides", {"gaze A", "wait 1.5", "gaze none", "wait 2"}, 0, 0, false},
        CycleCase{"OnlyTheLastLookedAtClicks", {"gaze A", "wait 1.5", "gaze B", "wait 1.5"}, 0, 0, true},
        CycleCase{"TheSecondCompletesItsOwnWait", {"gaze A", "wait 1.5", "gaze B", "wait 2.1"}, 0, 1, false},
        CycleCase{"AHiddenControlCannotBeClicked", {"gaze A", "wait 1", "hide A", "wait 2"}, 0, 0, false},
        CycleCase{"LookingBackStartsAgain", {"gaze A", "wait 1.5", "gaze none", "gaze A", "wait 1.5"}, 0, 0, true}),
    [](const testing::TestParamInfo<CycleCase>& i) { return std::string(i.param.name); });

TEST_F(GazeTest, TheRadialFillsInProportionToTheWait) {
  // Set before the gaze arrives. With 4 s, one second gives 1/4 = 0.25 and three seconds give 3/4
  // = 0.75, both short of a click.
  reticle->waitTime = 4;
  Button("okBtn", {0, 0}, nullptr)->Initialize(Action([] {}));
  Gaze(engine.Find("Canvas_VR/okBtn"));
  Wait(1);
  EXPECT_NEAR(reticle->FillAmount(), 0.25f, 0.01f);
  Wait(2);
  EXPECT_NEAR(reticle->FillAmount(), 0.75f, 0.01f);
  // The hit point can be absent, so this stops the test before it is read. Its z is 5 because the
  // canvas stands 5 m ahead.
  ASSERT_TRUE(reticle->HitPoint());
  EXPECT_NEAR(reticle->HitPoint()->z, 5, 1e-4);
}

// The fill runs to its end as usual; the missing callback shows up only at the click, as an error
// naming the object and without the sound.
TEST_F(GazeTest, WithoutACallbackTheClickIsAnErrorAndSilent) {
  eng::Object* o = &Button("emptyBtn", {0, 0}, nullptr)->object();
  Gaze(o);
  Wait(2.1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Action Assigned ! objName = emptyBtn"));
  EXPECT_EQ(VrClicks(), 0);
}

TEST_F(GazeTest, TheTargetsOwnClickClicksAtOnceAndOnlyWhileActive) {
  int clicks = 0;
  VR_Button* b = Button("okBtn", {0, 0}, &clicks);
  EXPECT_TRUE(TargetOf(&b->object())->RaiseClick());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(VrClicks(), 1);
  // If the first callback were kept beside the new one, the next click would give 12 instead of
  // 11.
  b->Initialize(Action([&clicks] { clicks += 10; }));  // replaces
  TargetOf(&b->object())->RaiseClick();
  EXPECT_EQ(clicks, 11);
  b->SetEnabled(false);  // no longer listening
  TargetOf(&b->object())->RaiseClick();
  EXPECT_EQ(clicks, 11);
}

TEST_F(GazeTest, WithoutAReticleOnlyTheOwnClickClicks) {
  // The fixture's caster sits on the same object and goes with it. From here on reticle, caster
  // and the Gaze helper must not be used, which is why the test makes its own caster and moves the
  // script directly.
  engine.Destroy(&reticle->object());
  Frames(1);
  int clicks = 0;
  eng::Object* o = &Button("okBtn", {0, 0}, &clicks)->object();
  auto* other = engine.CreateObject("Caster")->AddComponent<eng::GazeCaster>();
  other->Follow(script);
  script->RestOn(o);
  // Longer than the usual 2 s, so a click by waiting would have had time to happen.
  Wait(3);
  EXPECT_EQ(clicks, 0);
  TargetOf(o)->RaiseClick();
  EXPECT_EQ(clicks, 1);
}

// Both members run the one callback, but each plays its own sound: one on the viewer's count and
// one on the phone's.
TEST_F(GazeTest, OneElementBindsTheGazeAndTheTouchTwin) {
  eng::Object* vr = &Button("okBtn", {0, 0}, nullptr)->object();
  eng::Object* phone = engine.CreateObject("okBtn");
  auto* tap = phone->AddComponent<eng::UiButton>();
  phone->AddComponent<Mobile_ButtonBase>();
  SimpleElement element(phone, vr);
  int runs = 0;
  element.Init(Action([&runs] { ++runs; }));
  EXPECT_TRUE(TargetOf(vr)->RaiseClick());
  EXPECT_TRUE(tap->Press());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(VrClicks(), 1);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(GazeTest, AToggleInvertsAndReportsTheNewState) {
  eng::Object* o = Control("gyroToggle", {0, 0});
  auto* uiToggle = o->AddComponent<eng::UiToggle>();
  engine.CreateObject("holder")->AddComponent<VR_Toggle>();  // no toggle of its own
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Toggle not found! objName = holder"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Gaze target not found! objName = holder"));

  // Added while inactive, so that the target can be assigned before the control starts up; the
  // UiToggle is found by the control itself.
  o->SetActive(false);
  auto* t = o->AddComponent<VR_Toggle>();
  t->interactiveItem = TargetOf(o);
  o->SetActive(true);
  EXPECT_EQ(t->toggle.get(), uiToggle);
  EXPECT_FALSE(log.Contains("Gaze target not found! objName = gyroToggle"));
  TargetOf(o)->RaiseClick();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Action Assigned ! objName = gyroToggle"));
  // A click that has no callback to report to must not flip the toggle either.
  EXPECT_FALSE(uiToggle->isOn());

  std::vector<bool> seen;
  // The start value is shown but not reported, so seen stays empty until a real click.
  t->Initialize(ActionBool([&](bool v) { seen.push_back(v); }), true);
  EXPECT_TRUE(uiToggle->isOn());
  EXPECT_TRUE(seen.empty());
  // From the start value true, the fill's click reports false and the direct click reports true.
  // The earlier click without a callback made no sound, so two are counted.
  Gaze(o);
  Wait(2.1);
  TargetOf(o)->RaiseClick();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_EQ(VrClicks(), 2);
}

TEST_F(GazeTest, ABarReportsWhereAlongItTheGazeRests) {
  // 400 units = 1 m wide, centred: it starts 0.5 m left of the centre.
  eng::Object* o = Control("musicBar", {0, 0}, {400, 60});
  auto* bar = o->AddComponent<VR_Bar>();
  std::vector<float> values;
  int plain = 0;
  // The two kinds of callback are held side by side: the next line adds the plain one without
  // replacing this one, and a click runs both.
  bar->Initialize(ActionFloat([&](float v) { values.push_back(v); }));
  bar->Initialize(Action([&] { ++plain; }));
  const eng::Vec3 start = bar->StartPointPosition();
  EXPECT_NEAR(start.x, -0.5f, 1e-4);
  EXPECT_NEAR(bar->Width(), 1.0f, 1e-4);
  // Over comes first because its point decides the value that the click reports. On a bar 1 m
  // wide, 0.25 m from the start gives 0.25, while 1.3 m is past the end and is held at 1.
  for (float x : {0.25f, 1.3f, 0.0f}) {
    eng::GazeTarget* t = TargetOf(o);
    t->RaiseOver(start + eng::Vec3{x, 0, 0});
    t->RaiseClick();
    t->RaiseOut();
  }
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(values[1], 1.0f);  // beyond the end
  EXPECT_FLOAT_EQ(values[2], 0.0f);
  // The fill stays at the last reported value after the gaze has left.
  EXPECT_FLOAT_EQ(bar->Fill(), 0.0f);
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(VrClicks(), 3);

  // Resting on the bar through the caster: its centre is half way.
  Gaze(o);
  Wait(2.1);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[3], 0.5f, 1e-3);
  EXPECT_NEAR(bar->Fill(), 0.5f, 1e-3);
}

// A label binding is part of what the bar offers, so it is taken without effect, and the int
// binding is not, so the element reports the bar as having no control.
TEST_F(GazeTest, ABarWithoutCallbacksIsAnErrorAndOtherBindingsAreRefused) {
  eng::Object* o = Control("sfxBar", {0, 0}, {400, 60});
  auto* bar = o->AddComponent<VR_Bar>();
  TargetOf(o)->RaiseClick();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Action Assigned ! objName = sfxBar"));
  EXPECT_EQ(VrClicks(), 0);
  bar->Initialize(ActionLabel([](eng::RichTextLabel&) {}), 0.5f);  // accepted, does nothing
  SimpleElement element(nullptr, o);
  element.Init(ActionInt([](int) {}));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing IUIELEMNT SCRIPT! sfxBar"));
}

// A control offers only the callback kinds it runs: an element binding another
// kind finds no control for it on that member, names the member and still
// binds the other one.
TEST_F(GazeTest, UnsupportedBindingsOfTheOtherControlsAreRefused) {
  eng::Object* vr = Control("vrToggle", {0, 0});
  vr->AddComponent<eng::UiToggle>();
  auto* toggle = vr->AddComponent<VR_Toggle>();
  eng::Object* phone = engine.CreateObject("mobileButton");
  auto* tap = phone->AddComponent<eng::UiButton>();
  phone->AddComponent<Mobile_ButtonBase>();
  SimpleElement element(phone, vr);
  int runs = 0;
  // The toggle takes bool callbacks, so the plain one is refused there; its own callback must stay
  // empty while the phone button is bound and runs.
  element.Init(Action([&] { ++runs; }));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing IUIELEMNT SCRIPT! vrToggle"));
  EXPECT_TRUE(toggle->_onClickActionBool.empty());
  EXPECT_TRUE(tap->Press());
  EXPECT_EQ(runs, 1);
}

TEST_F(GazeTest, TheLanguageSelectorWrapsBothWays) {
  eng::Object* o = engine.CreateObject("languagesElemntBtn", canvas);
  // Kept inactive until the session, both targets and the label are assigned, because activation
  // reads them.
  o->SetActive(false);
  auto* selector = o->AddComponent<VR_LanguageDoubleButton>();
  selector->session = main;
  eng::Object* left = Control("leftButton", {-300, 0});
  eng::Object* right = Control("rightButton", {300, 0});
  // The arrows are made under the canvas by the helper and then moved under the selector, so they
  // are hidden and shown together with it.
  left->SetParent(o);
  right->SetParent(o);
  selector->interactiveItemLeft = TargetOf(left);
  selector->interactiveItemRight = TargetOf(right);
  selector->text = o->AddComponent<eng::RichTextLabel>();
  o->SetActive(true);
  EXPECT_EQ(selector->maxValue, 1);
  EXPECT_EQ(selector->currentValue, static_cast<int>(LanguageT::en));

  std::vector<int> chosen;
  selector->Initialize(ActionInt([&](int v) { chosen.push_back(v); }));
  // The label callback runs once during binding, so the text is right before any click; afterwards
  // it runs again on each change.
  selector->Initialize(ActionLabel([&](eng::RichTextLabel& l) { l.text = std::to_string(selector->currentValue); }), 0);
  EXPECT_EQ(selector->text->text, "1");

  // Starting from 1 with a highest value of 1, right wraps to 0, right goes to 1, left goes to 0,
  // and the left click by the reticle wraps back to 1.
  TargetOf(right)->RaiseClick();  // past the last: the first
  TargetOf(right)->RaiseClick();
  TargetOf(left)->RaiseClick();  // before the first: the last
  Gaze(left);                    // and by the reticle
  Wait(2.1);
  EXPECT_EQ(chosen, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(selector->text->text, "1");
  EXPECT_EQ(VrClicks(), 4);

  // A leftover subscription from before would make the next click count twice and give 6 entries
  // instead of 5.
  o->SetActive(false);
  o->SetActive(true);  // subscribed again, once
  TargetOf(right)->RaiseClick();
  EXPECT_EQ(chosen.size(), 5u);
}

TEST_F(GazeTest, VolumeBarsShowTheStoredVolumeAndFollowTheLanguage) {
  // Stored before the bar exists, so the bar has to fetch the value from the session rather than
  // be told of a change.
  main->SetCurrentSFXVolume(0.3f);
  eng::Object* o = Control("sfxBar", {0, 0}, {400, 60});
  o->SetActive(false);
  auto* bar = o->AddComponent<VR_Bar_SFX>();
  bar->session = main;
  bar->vrText = o->AddComponent<eng::RichTextLabel>();
  o->SetActive(true);
  bar->SetUpText("TITLE", "ignored");
  EXPECT_EQ(bar->vrText->text, "Training");
  // The fill is checked after a frame has passed, whereas the label text is already right when
  // SetUpText returns.
  Frames(1);
  EXPECT_NEAR(bar->Fill(), 0.3f, 1e-4);
  // No second SetUpText is needed: the bar's label is translated again when the session's language
  // changes.
  main->SetCurrentLanguages(LanguageT::it);
  EXPECT_EQ(bar->vrText->text, "Addestramento");
  DestroyNow(o);
  main->SetCurrentLanguages(LanguageT::en);  // a gone label is skipped
  EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace aed::uitest
