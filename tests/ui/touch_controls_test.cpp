// Covers src/ui/mobile_button_base.cpp, src/ui/mobile_language_double_button.cpp, src/ui/mobile_toggle.cpp,
// src/ui/mobile_volume_double_button.cpp, src/ui/simple_element.cpp.
#include <gtest/gtest.h>

#include <type_traits>

#include "ui/mobile_button_base.h"
#include "ui/mobile_language_double_button.h"
#include "ui/mobile_toggle.h"
#include "ui/mobile_volume_double_button.h"
#include "ui/simple_element.h"
#include "ui_fixture.h"

namespace aed::uitest {
namespace {

// Drives the phone's touch controls by pressing the platform buttons and toggles under them, then
// checks values, callbacks, label texts and click sounds. A control is created, given its
// callbacks through Initialize, and pressed. Stepper builds the two-button controls, whose fields
// must be filled before they wake. For these, one Initialize takes the value callback and another
// takes the label callback with the start value, and a tap that changes the value runs both.
class TouchTest : public UiTest {
 protected:
  eng::UiButton* Button(const std::string& name, eng::Object* parent) {
    return engine.CreateObject(name, parent)->AddComponent<eng::UiButton>();
  }
  // A two-button control with a label; its fields are set before it wakes.
  template <class Control>
  Control* Stepper(const std::string& name) {
    eng::Object* o = engine.CreateObject(name);
    // Keeps the control asleep until the buttons, label and session are in place.
    o->SetActive(false);
    auto* c = o->AddComponent<Control>();
    c->leftButton = Button("leftButton", o);
    c->rightButton = Button("rightButton", o);
    c->text = o->AddComponent<eng::RichTextLabel>();
    // Decided at compile time, because a control such as the volume one need not have a session
    // field; an ordinary if would not compile for it.
    if constexpr (std::is_base_of_v<LanguageDoubleButtonBase, Control>) c->session = main;
    o->SetActive(true);
    return c;
  }
  // A fatal assertion can only stand in a function that returns void, and it leaves just this
  // helper, not the test that called it.
  static void Left(auto* c) { ASSERT_TRUE(c->leftButton->Press()); }
  static void Right(auto* c) { ASSERT_TRUE(c->rightButton->Press()); }
};

TEST_F(TouchTest, AButtonRunsEveryBoundCallbackWithOneClick) {
  eng::Object* o = engine.CreateObject("okButton");
  auto* button = o->AddComponent<eng::UiButton>();
  auto* control = o->AddComponent<Mobile_ButtonBase>();

  // The press counts as taken even with no callback bound, but it leaves an error and plays no
  // click.
  EXPECT_TRUE(button->Press());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Action Assigned ! objName = okButton"));
  EXPECT_EQ(Clicks(), 0);

  std::vector<int> runs;
  control->Initialize(Action([&] { runs.push_back(1); }));
  // A button adds callbacks where a volume stepper replaces them: both run in the order they were
  // bound, with one click for the press.
  control->Initialize(Action([&] { runs.push_back(2); }));
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(runs, (std::vector<int>{1, 2}));
  EXPECT_EQ(Clicks(), 1);

  o->SetActive(false);
  EXPECT_FALSE(button->Press());
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(TouchTest, MissingPlatformControlsAreLogged) {
  engine.CreateObject("bareButton")->AddComponent<Mobile_ButtonBase>();
  engine.CreateObject("bareToggle")->AddComponent<Mobile_Toggle>();
  eng::Object* o = engine.CreateObject("bareVolume");
  o->AddComponent<Mobile_VolumeDoubleButton>();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Button not found! objName = bareButton"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Toggle not found! objName = bareToggle"));
  // Two, because the missing left and right buttons are each reported under the name of the
  // control's object.
  EXPECT_EQ(log.Count("Button not found! objName = bareVolume"), 2);
}

TEST_F(TouchTest, AToggleTakesItsStartValueWithoutRunningThePageCallback) {
  eng::Object* o = engine.CreateObject("gyroToggle");
  auto* toggle = o->AddComponent<eng::UiToggle>();
  auto* control = o->AddComponent<Mobile_Toggle>();
  EXPECT_TRUE(log.Contains("AWAKE : gyroToggle"));
  std::vector<bool> values;
  // The start value reaches the platform toggle but not the page's callback. The error looked for
  // below is thus expected here, not a sign of a lost callback.
  control->Initialize(ActionBool([&](bool v) { values.push_back(v); }), true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Action Assigned ! objName = gyroToggle"));

  EXPECT_TRUE(toggle->Press());
  EXPECT_TRUE(toggle->Press());
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  // One click for each of the two presses, so setting the start value made no sound.
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(TouchTest, TheLanguageSelectorWrapsBothWays) {
  main->SetCurrentLanguages(LanguageT::en);
  auto* selector = Stepper<Mobile_LanguageDoubleButton>("languagesElemntBtn");
  // The highest index, not the number of languages: Italian is 0 and English 1.
  EXPECT_EQ(selector->maxValue, 1);
  std::vector<std::string> order;
  std::vector<int> picked;
  selector->Initialize(ActionInt([&](int v) {
    picked.push_back(v);
    order.push_back("value");
  }));
  selector->Initialize(ActionLabel([&](eng::RichTextLabel& label) {
                         label.text = std::to_string(selector->currentValue);
                         order.push_back("label");
                       }),
                       0);
  // The start value passed was 0, yet the selector stands at 1: the session's current language
  // decides.
  EXPECT_EQ(selector->currentValue, 1);  // English
  EXPECT_EQ(selector->text->text, "1");

  Right(selector);
  Right(selector);
  Left(selector);
  Left(selector);
  // From 1, right wraps to 0 and right again gives 1; left gives 0 and left again wraps to 1.
  EXPECT_EQ(picked, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(selector->text->text, "1");
  // Entry 0 is the label drawn by Initialize. On a tap the value callback runs before the label
  // callback, so a label may show what the page has just stored.
  EXPECT_EQ(order[1], "value");
  EXPECT_EQ(order[2], "label");
  EXPECT_EQ(Clicks(), 4);
}

struct VolumeCase {
  const char* what;
  float start;
  float step;
  const char* taps;  // L and R
  float expected;
  int moves;  // taps that changed the value (each plays one click)
};

// Values land on hundredths, with halves going to the even one: 0.125 counts as 0.12 and a step up
// gives 0.22, while 0.375 counts as 0.38 and a step down gives 0.28. A step that would leave the
// range 0 to 1 is refused whole, not cut short: 0.95 + 0.1 stays 0.95. The rounding also matters
// on the long climb, as ten plain float additions of 0.1 end just above 1.
TEST_F(TouchTest, VolumeSteps) {
  const VolumeCase cases[] = {
      {"up from 0.7", 0.7f, 0.1f, "R", 0.8f, 1},
      {"nothing above the top", 1.0f, 0.1f, "R", 1.0f, 0},
      {"down to zero", 0.1f, 0.1f, "L", 0.0f, 1},
      {"nothing below zero", 0.0f, 0.1f, "L", 0.0f, 0},
      {"off the grid, up", 0.437f, 0.1f, "R", 0.54f, 1},
      {"off the grid, down", 0.437f, 0.1f, "L", 0.34f, 1},
      {"a half rounds down to even", 0.125f, 0.1f, "R", 0.22f, 1},
      {"a half rounds up to even", 0.375f, 0.1f, "L", 0.28f, 1},
      {"the top by a partial start is refused", 0.95f, 0.1f, "R", 0.95f, 0},
      {"eleven levels up", 0.0f, 0.1f, "RRRRRRRRRRRR", 1.0f, 10},
      {"eleven levels down", 1.0f, 0.1f, "LLLLLLLLLLLL", 0.0f, 10},
      {"a larger step", 0.1f, 0.3f, "RRRR", 1.0f, 3},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* volume = Stepper<Mobile_VolumeDoubleButton>("musicVolume");
    // Set after the control woke, so the step must be read at the tap and not copied earlier.
    volume->stepOnCliK = c.step;
    std::vector<float> reported;
    volume->Initialize(ActionFloat([&](float v) { reported.push_back(v); }));
    // Adding one character per call turns the length of the label's text into a count of
    // refreshes: one from this call, then one per move.
    volume->Initialize(ActionLabel([](eng::RichTextLabel& l) { l.text += "|"; }), c.start);
    // The clicks of earlier cases stay in the record, so only the difference belongs to this one.
    const int clicksBefore = Clicks();
    for (const char* t = c.taps; *t; ++t) *t == 'L' ? Left(volume) : Right(volume);
    EXPECT_NEAR(volume->currentValue, c.expected, 1e-6);
    EXPECT_EQ(static_cast<int>(reported.size()), c.moves);
    // A case in which no tap moves the value reports nothing, and back() on an empty vector is
    // undefined.
    if (!reported.empty()) {
      EXPECT_EQ(reported.back(), volume->currentValue);
    }
    EXPECT_EQ(Clicks() - clicksBefore, c.moves);
    EXPECT_EQ(volume->text->text.size(), static_cast<size_t>(1 + c.moves));  // refreshed once more per move
  }
}

// Binding again replaces the callback of the same kind, for the value and for the label.
TEST_F(TouchTest, AVolumeStepperKeepsOnlyItsLastCallbacks) {
  auto* volume = Stepper<Mobile_VolumeDoubleButton>("sfxVolume");
  int first = 0, second = 0;
  volume->Initialize(ActionFloat([&](float) { ++first; }));
  volume->Initialize(ActionFloat([&](float) { ++second; }));
  volume->Initialize(ActionLabel([](eng::RichTextLabel& l) { l.text = "old"; }), 0.5f);
  volume->Initialize(ActionLabel([](eng::RichTextLabel& l) { l.text = "new"; }), 0.5f);
  Right(volume);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(volume->text->text, "new");
}

TEST_F(TouchTest, AVolumeLabelFollowsTheLanguageUntilItsObjectIsGone) {
  // Stepper would put the label on the control's own object. Here it needs another one, so that it
  // can be destroyed while the control lives on.
  eng::RichTextLabel* label = engine.CreateObject("volumeLabel")->AddComponent<eng::RichTextLabel>();
  eng::Object* o = engine.CreateObject("musicVolume");
  o->SetActive(false);
  auto* volume = o->AddComponent<Mobile_VolumeDoubleButton>();
  volume->leftButton = Button("leftButton", o);
  volume->rightButton = Button("rightButton", o);
  volume->text = label;
  o->SetActive(true);
  int refreshes = 0;
  volume->Initialize(ActionLabel([&](eng::RichTextLabel& l) {
                       ++refreshes;
                       l.text = CatalogManager::gs("TITLE");
                     }),
                     0.8f);
  // From here on a language switch runs the label callback, which looks the text up again in the
  // new language.
  MainManager::AddToRefreshable(eng::Ref<ITextUIElement>(volume));
  main->SetCurrentLanguages(LanguageT::it);
  EXPECT_EQ(label->text, "Addestramento");

  DestroyNow(&label->object());
  const int before = refreshes;
  main->SetCurrentLanguages(LanguageT::en);
  // Both ways to a refresh are tried with the label gone. The callback takes a reference to the
  // label, so it must not run at all.
  volume->SetUpText("ignored", "ignored");
  EXPECT_EQ(refreshes, before);
}

TEST_F(TouchTest, AnElementDrivesItsPhoneStepperByTap) {
  auto* volume = Stepper<Mobile_VolumeDoubleButton>("sfxVolume");
  // The element has a phone object only; the null is the viewer's side and must cause no error.
  SimpleElement e(&volume->object(), nullptr);
  // Lies outside the range 0 to 1, so a callback that never ran cannot pass for a volume.
  float set = -1;
  e.Init(ActionFloat([&](float v) { set = v; }));
  // std::to_string writes six decimals, "0.500000", of which the first three characters are kept.
  // The label reads currentValue, so that must be updated before the label is refreshed.
  e.Init(ActionLabel([&](eng::RichTextLabel& l) { l.text = std::to_string(volume->currentValue).substr(0, 3); }), 0.5f);
  EXPECT_EQ(volume->text->text, "0.5");
  Right(volume);
  EXPECT_FLOAT_EQ(set, 0.6f);
  EXPECT_EQ(volume->text->text, "0.6");
  EXPECT_FALSE(LoggedError());
}

}  // namespace
}  // namespace aed::uitest
