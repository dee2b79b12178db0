// Covers src/engine/ui_focus.cpp.
// The keyboard focus on a screen canvas: its order, what it skips, what keeps
// it (a trap), when it is lost, and the keys that act on it.
#include "engine/ui_focus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/ui_input.h"

namespace {

using canvas_test::CanvasFixture;

// Walks the keyboard focus over a small screen canvas and checks where it rests, what takes it
// away and what the keys press. A test changes the canvas or presses keys through the engine, then
// reads the focus by object name with Focused or Steps. Input and focus are reached through static
// calls rather than through the fixture, so input is reset before and after a test to keep keys
// from leaking into the next. The three buttons share one counter, which shows that something was
// pressed but not which; the pop-up's buttons count apart.
class UiFocusTest : public ::testing::Test, public CanvasFixture {
 protected:
  void SetUp() override {
    eng::Input::Reset();
    canvas = ScreenCanvas();
    // Built out of reading order: the focus does not follow the hierarchy.
    toggle = Rect(canvas, "bottom", {0.5f, 0.1f}, {300, 120})->AddComponent<eng::UiToggle>();
    right = Button(canvas, "right", {0.75f, 0.5f}, {300, 120}, &presses);
    top = Button(canvas, "top", {0.5f, 0.9f}, {300, 120}, &presses);
    left = Button(canvas, "left", {0.25f, 0.5f}, {300, 160}, &presses);  // taller, same centre: same row
  }
  void TearDown() override { eng::Input::Reset(); }

  // Asks with the engine, so the answer reflects changes made since the last tick: a control
  // hidden a moment ago already reads as "none". No control may be given that name.
  std::string Focused() {
    eng::Object* o = eng::UiFocus::Focused(engine);
    return o ? o->name() : "none";
  }
  // What the focus rests on after each of `n` steps.
  std::vector<std::string> Steps(int n, bool forward = true) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      // The second field is shift, so going backward is Shift+Tab.
      eng::PressKey(engine, {eng::Key::Tab, !forward});
      seen.push_back(Focused());
    }
    return seen;
  }
  // A pop-up over everything: a trap with two buttons.
  eng::Object* Popup() {
    eng::Object* root = FullRect(canvas, "popup");
    root->AddComponent<eng::FocusTrap>();
    // Both buttons sit at the same height, so reading order alone puts ok before cancel.
    Button(root, "ok", {0.3f, 0.5f}, {200, 100}, &popupPresses);
    Button(root, "cancel", {0.7f, 0.5f}, {200, 100}, &popupPresses);
    return root;
  }

  eng::Object* canvas = nullptr;
  eng::UiButton *top = nullptr, *left = nullptr, *right = nullptr;
  eng::UiToggle* toggle = nullptr;
  int presses = 0, popupPresses = 0;
};

using Names = std::vector<std::string>;

TEST_F(UiFocusTest, TabGoesInReadingOrderAndRoundBothWays) {
  EXPECT_EQ(Focused(), "none");
  // Four controls and five steps: the fifth shows the wrap from the last back to the first. From
  // top, two steps back then wrap to bottom and go on to right.
  EXPECT_EQ(Steps(5), (Names{"top", "left", "right", "bottom", "top"}));
  EXPECT_EQ(Steps(2, false), (Names{"bottom", "right"}));
  eng::UiFocus::Clear();
  EXPECT_EQ(Steps(1, false), (Names{"bottom"})) << "Shift-Tab from nothing starts at the last";
}

// One way to make a button unfit for the focus. The spoil function gets the engine too, since some
// cases create or destroy objects.
struct SkipCase {
  const char* name;
  std::function<void(eng::UiButton&, eng::Engine&)> spoil;
};

class FocusSkips : public UiFocusTest, public ::testing::WithParamInterface<SkipCase> {};

// The focus is put on the button first, so one run shows both effects: the focus is lost at once,
// and the ring then closes over the gap. After the spoil only names are used, because in one case
// the button is gone.
TEST_P(FocusSkips, AControlThatTakesNoTapIsPassedOverAndLosesTheFocus) {
  eng::UiFocus::Focus(engine, &left->object());
  ASSERT_EQ(Focused(), "left");
  GetParam().spoil(*left, engine);
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(Steps(4), (Names{"top", "right", "bottom", "top"}));
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, FocusSkips,
    ::testing::Values(
        SkipCase{"Hidden", [](eng::UiButton& b, eng::Engine&) { b.object().SetActive(false); }},
        SkipCase{"ParentHidden",
                 [](eng::UiButton& b, eng::Engine& e) {
                   // The button's own active flag stays on here; only its new parent is hidden. A
                   // check that looked at the control alone would miss this.
                   eng::Object* holder = e.CreateObject("holder", b.object().parent());
                   b.object().SetParent(holder);
                   holder->SetActive(false);
                 }},
        SkipCase{"ButtonDisabled", [](eng::UiButton& b, eng::Engine&) { b.SetEnabled(false); }},
        SkipCase{"NotInteractable", [](eng::UiButton& b, eng::Engine&) { b.interactable = false; }},
        SkipCase{"GroupNotInteractable",
                 [](eng::UiButton& b, eng::Engine&) { b.object().AddComponent<eng::UiGroup>()->interactable = false; }},
        SkipCase{"GroupFadedOut",
                 [](eng::UiButton& b, eng::Engine&) { b.object().AddComponent<eng::UiGroup>()->alpha = 0; }},
        SkipCase{
            "GroupBlocksNoRaycasts",
            [](eng::UiButton& b, eng::Engine&) { b.object().AddComponent<eng::UiGroup>()->blocksRaycasts = false; }},
        SkipCase{"Destroyed",
                 [](eng::UiButton& b, eng::Engine& e) {
                   e.Destroy(&b.object());
                   e.Tick(0.01);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The focus is first read after the control is back, so the tick in between must have dropped it.
// A focus that was only hidden while the control was away would show "right" again here.
TEST_F(UiFocusTest, FocusLostOnceStaysLostWhenTheControlComesBack) {
  eng::UiFocus::Focus(engine, &right->object());
  right->object().SetActive(false);
  engine.Tick(0.01);  // a frame sees it go (its page switched)
  right->object().SetActive(true);
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(Steps(1), (Names{"top"})) << "the next Tab starts from the first control";
}

// Held is read directly instead of through the Focused helper, which checks afresh. Until the next
// tick it still returns a control that can no longer take the focus.
TEST_F(UiFocusTest, HeldIsWhatTheLastFrameLeftWithoutCheckingAgain) {
  eng::UiFocus::Focus(engine, &right->object());
  right->interactable = false;
  EXPECT_EQ(eng::UiFocus::Held(), &right->object()) << "no walk: the frame's own check drops it";
  engine.Tick(0.01);
  EXPECT_EQ(eng::UiFocus::Held(), nullptr);
}

TEST_F(UiFocusTest, AShownTrapKeepsTheFocusAmongItsControlsUntilItGoes) {
  eng::UiFocus::Focus(engine, &left->object());
  eng::Object* popup = Popup();
  EXPECT_EQ(Focused(), "none") << "the page under the pop-up gives the focus up";
  EXPECT_EQ(Steps(3), (Names{"ok", "cancel", "ok"}));
  EXPECT_EQ(Steps(1, false), (Names{"cancel"}));
  // Closing the pop-up does not hand the focus back to left, which had it before: the next Tab
  // starts from the top of the page.
  popup->SetActive(false);
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(Steps(1), (Names{"top"}));
}

// The button marked escapePresses becomes the starting point of the ring. Going forward is the
// telling direction, as reading order would start on ok; going backward, cancel is also the last
// control, so both rules agree there.
TEST_F(UiFocusTest, APopUpsRingStartsOnItsRefusalEitherWay) {
  Popup();
  auto* cancel = engine.Find("Canvas_MO/popup/cancel");
  ASSERT_NE(cancel, nullptr);
  cancel->GetComponent<eng::UiButton>()->escapePresses = true;
  EXPECT_EQ(Steps(3), (Names{"cancel", "ok", "cancel"}));
  eng::UiFocus::Clear();
  EXPECT_EQ(Steps(2, false), (Names{"cancel", "ok"}));
}

TEST_F(UiFocusTest, EnterAndSpacePressTheFocusedControlAsATapDoes) {
  eng::PressKey(engine, {eng::Key::Enter});
  EXPECT_EQ(presses, 0) << "nothing focused";
  eng::UiFocus::Focus(engine, &top->object());
  eng::PressKey(engine, {eng::Key::Enter});
  eng::PressKey(engine, {eng::Key::Space});
  EXPECT_EQ(presses, 2);
  eng::UiFocus::Focus(engine, &toggle->object());
  eng::PressKey(engine, {eng::Key::Space});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(eng::Input::GetKeyDown(eng::Key::Space)) << "the frame's input sees the key too";
}

// Nothing is focused in this test: Escape finds the marked button by itself. The count reaches 1
// on the second press and must stay there through the pop-up and the hidden button.
TEST_F(UiFocusTest, EscapePressesTheEscapeButtonOnlyWhileItTakesTaps) {
  int back = 0;
  eng::UiButton* backButton = Button(canvas, "back", {0.1f, 0.05f}, {100, 100}, &back);
  eng::PressKey(engine, {eng::Key::Escape});
  EXPECT_EQ(back, 0) << "not marked";
  backButton->escapePresses = true;
  eng::PressKey(engine, {eng::Key::Escape});
  EXPECT_EQ(back, 1);
  eng::Object* popup = Popup();
  eng::PressKey(engine, {eng::Key::Escape});
  EXPECT_EQ(back, 1) << "under a pop-up";
  popup->SetActive(false);
  backButton->object().SetActive(false);
  eng::PressKey(engine, {eng::Key::Escape});
  EXPECT_EQ(back, 1) << "hidden (a page without a way back)";
  // Escape must not fall back to some other button when the marked one is out of reach, neither on
  // the page nor in the pop-up.
  EXPECT_EQ(presses + popupPresses, 0);
}

// A label that opens its links: focusable once it takes keys, and Enter is
// its key press, not a tap.
struct LinkLabel : eng::Component, eng::PointerClickHandler {
  bool keys = true;
  int clicks = 0, keyPresses = 0;
  void OnPointerClick(eng::Vec2) override { ++clicks; }
  bool TakesKeys() const override { return keys; }
  // The comma counts the press and then returns true. The test below expects that no click
  // follows, so one Enter is not counted twice.
  bool PressByKey() override { return ++keyPresses, true; }
};

TEST_F(UiFocusTest, AClickHandlerThatTakesKeysIsAControl) {
  auto* link = Rect(canvas, "link", {0.5f, 0.3f}, {600, 100})->AddComponent<LinkLabel>();
  // The link's height, 0.3, lies between the middle row at 0.5 and the toggle at 0.1, so it comes
  // fourth.
  EXPECT_EQ(Steps(5), (Names{"top", "left", "right", "link", "bottom"}));
  eng::UiFocus::Focus(engine, &link->object());
  eng::PressKey(engine, {eng::Key::Enter});
  EXPECT_EQ(link->keyPresses, 1);
  EXPECT_EQ(link->clicks, 0);
  link->object().AddComponent<eng::UiGroup>()->interactable = false;
  EXPECT_EQ(Focused(), "none");
  // The group is made interactable again so that the missing keys are the one reason left for
  // passing the link over.
  link->object().GetComponent<eng::UiGroup>()->interactable = true;
  link->keys = false;
  eng::UiFocus::Clear();
  EXPECT_EQ(Steps(4), (Names{"top", "left", "right", "bottom"})) << "a handler without keys is passed over";
}

// The tap hits no control, so it is the tap itself that clears the focus and not a press or a
// focus moving elsewhere.
TEST_F(UiFocusTest, ATapClearsTheFocus) {
  eng::UiFocus::Focus(engine, &top->object());
  eng::UiInput::TapAt(engine, 540, 960);  // on no control
  EXPECT_EQ(Focused(), "none");
}

TEST(KeyNames, ScriptsAndTheCommandLineNameTheKeys) {
  // A failed parse gives an empty result, so this must hold before the lines below read through
  // it.
  ASSERT_TRUE(eng::ParseKeyName("Shift+Tab"));
  EXPECT_TRUE(eng::ParseKeyName("Shift+Tab")->shift);
  EXPECT_EQ(eng::ParseKeyName("Tab")->key, eng::Key::Tab);
  EXPECT_FALSE(eng::ParseKeyName("Tab")->shift);
  EXPECT_EQ(eng::ParseKeyName("1")->key, eng::Key::Alpha1);
  EXPECT_EQ(eng::ParseKeyName("Down")->key, eng::Key::DownArrow);
  // Names are case-sensitive, Shift is not accepted with just any key, and a digit is no key
  // merely because 1 is one.
  for (const char* bad : {"tab", "F1", "", "Shift+Enter", "3"}) EXPECT_FALSE(eng::ParseKeyName(bad)) << bad;
}

}  // namespace
