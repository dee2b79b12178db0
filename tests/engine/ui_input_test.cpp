// Covers src/engine/ui_input.cpp.
#include "engine/ui_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/layout_group.h"
#include "engine/scroll_view.h"
#include "engine/ui_focus.h"

namespace {

using canvas_test::CanvasFixture;

// A 1000 x 1000 window with a canvas of the same size: pixels are canvas units
// with y flipped (pixel y = 1000 - canvas y).
struct TapFixture : CanvasFixture {
  eng::Object* canvas;
  int lower = 0, upper = 0;
  eng::UiButton* lowerButton;
  eng::UiButton* upperButton;

  TapFixture() : CanvasFixture(1000, 1000) {
    eng::Input::Reset();
    canvas = ScreenCanvas({1000, 1000});
    // Two overlapping buttons; the later one is drawn on top.
    lowerButton = Button(canvas, "lower", {0, 0}, {400, 400}, &lower);
    upperButton = Button(canvas, "upper", {0, 0}, {200, 200}, &upper);
  }
  eng::TapResult Tap(float x, float y) { return eng::UiInput::TapAt(engine, x, y); }
};

TEST(Tap, ReachesTheTopmostControlUnderThePoint) {
  TapFixture f;
  EXPECT_TRUE(f.Tap(100, 900));   // both: the upper one
  EXPECT_TRUE(f.Tap(300, 700));   // only the lower one
  EXPECT_FALSE(f.Tap(700, 300));  // nothing there
  EXPECT_EQ(f.upper, 1);
  EXPECT_EQ(f.lower, 1);
}

TEST(Tap, PartsOfAControlTakeTheTapForIt) {
  TapFixture f;
  eng::Object* icon = f.Rect(&f.upperButton->object(), "icon", {0, 0}, {50, 50});
  icon->AddComponent<eng::UiImage>();
  // A label without raycastTarget lets taps through to the button under it.
  eng::Object* text = f.Rect(&f.upperButton->object(), "text", {0, 0}, {200, 200});
  text->AddComponent<eng::RichTextLabel>();

  eng::TapResult r = f.Tap(10, 990);
  EXPECT_EQ(r.target, icon);
  EXPECT_EQ(r.control, f.upperButton);
  EXPECT_TRUE(f.Tap(150, 850));
  EXPECT_EQ(f.upper, 2);
}

TEST(Tap, SomethingOnTopKeepsTapsFromWhatIsUnder) {
  TapFixture f;
  // A pop-up panel (a plain image) over the buttons.
  eng::Object* panel = f.FullRect(f.canvas, "panel");
  auto* image = panel->AddComponent<eng::UiImage>();
  eng::TapResult r = f.Tap(100, 900);
  EXPECT_EQ(r.target, panel);
  EXPECT_FALSE(r);

  image->raycastTarget = false;  // a picture that does not take taps
  EXPECT_TRUE(f.Tap(100, 900));
  image->raycastTarget = true;
  panel->AddComponent<eng::UiGroup>()->blocksRaycasts = false;
  EXPECT_TRUE(f.Tap(100, 900));
  panel->SetActive(false);
  EXPECT_TRUE(f.Tap(100, 900));
  EXPECT_EQ(f.upper, 3);
  EXPECT_EQ(f.lower, 0);
}

TEST(Tap, ControlsThatAreNotInteractableIgnoreIt) {
  TapFixture f;
  f.upperButton->interactable = false;
  EXPECT_FALSE(f.Tap(100, 900));  // it is still on top
  f.upperButton->interactable = true;

  auto* group = f.canvas->AddComponent<eng::UiGroup>();
  group->interactable = false;
  EXPECT_FALSE(f.Tap(100, 900));
  EXPECT_FALSE(f.Tap(300, 700));
  group->interactable = true;

  f.upperButton->object().SetActive(false);
  EXPECT_TRUE(f.Tap(100, 900));  // the one under it now
  EXPECT_EQ(f.upper, 0);
  EXPECT_EQ(f.lower, 1);
}

TEST(Tap, TogglesFlipAndHandlersHearThePoint) {
  TapFixture f;
  eng::Object* t = f.Rect(f.canvas, "toggle", {1, 1}, {100, 100});
  auto* toggle = t->AddComponent<eng::UiToggle>();
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  EXPECT_TRUE(f.Tap(950, 50));
  EXPECT_TRUE(f.Tap(950, 50));
  EXPECT_EQ(values, (std::vector<bool>{true, false}));

  struct Clicks : eng::Component, eng::PointerClickHandler {
    std::vector<eng::Vec2> at;
    void OnPointerClick(eng::Vec2 p) override { at.push_back(p); }
  };
  eng::Object* h = f.Rect(f.canvas, "handler", {1, 0}, {100, 100});
  auto* clicks = h->AddComponent<Clicks>();
  EXPECT_TRUE(f.Tap(960, 980));
  ASSERT_EQ(clicks->at.size(), 1u);
  EXPECT_FLOAT_EQ(clicks->at[0].x, 960);
  EXPECT_FLOAT_EQ(clicks->at[0].y, 980);
}

TEST(Tap, WorldCanvasesAndLaterScreenCanvases) {
  TapFixture f;
  eng::Object* vr = f.engine.CreateObject("Canvas_VR");
  vr->AddComponent<eng::Canvas>()->mode = eng::Canvas::Mode::World;
  int gazeOnly = 0;
  f.Button(vr, "vrButton", {0.5f, 0.5f}, {5000, 5000}, &gazeOnly);
  EXPECT_TRUE(f.Tap(100, 900));
  EXPECT_EQ(gazeOnly, 0);

  // A second screen canvas is drawn after the first: it is on top.
  eng::Object* overlay = f.ScreenCanvas({1000, 1000}, "Overlay");
  int top = 0;
  f.Button(overlay, "cover", {0, 0}, {1000, 1000}, &top);
  EXPECT_TRUE(f.Tap(100, 900));
  EXPECT_EQ(top, 1);
  EXPECT_EQ(f.upper, 1);
}

TEST(Tap, FollowsTheWindowSize) {
  TapFixture f;
  f.SetScreen(500, 500);  // half the pixels per unit
  EXPECT_TRUE(f.Tap(50, 450));
  EXPECT_EQ(f.upper, 1);
  EXPECT_FALSE(f.Tap(300, 300));
}

// A list of buttons in a scroll view: 300 x 200 viewport at the bottom left,
// rows of 100 stacked from the top.
struct ScrollFixture : CanvasFixture {
  eng::Object* canvas;
  eng::ScrollView* view;
  std::vector<int> presses = std::vector<int>(5, 0);

  ScrollFixture() : CanvasFixture(1000, 1000) {
    eng::Input::Reset();
    canvas = ScreenCanvas({1000, 1000});
    eng::Object* viewport = Rect(canvas, "viewport", {0, 0}, {300, 200});
    viewport->AddComponent<eng::UiImage>();
    view = viewport->AddComponent<eng::ScrollView>();
    eng::Object* content = engine.CreateObject("content", viewport);
    content->transform().anchorMin = {0, 1};
    content->transform().anchorMax = {1, 1};
    content->transform().pivot = {0.5f, 1};
    content->transform().sizeDelta = {0, 0};
    auto* list = content->AddComponent<eng::VerticalLayoutGroup>();
    list->expandCrossAxis = true;
    content->AddComponent<eng::ContentSizeFitter>();
    for (int i = 0; i < 5; ++i) Button(content, "row" + std::to_string(i), {0, 0}, {0, 100}, &presses[size_t(i)]);
  }
};

TEST(ScrollInput, ClippedRowsTakeNoTaps) {
  ScrollFixture f;
  // Row 2 lies below the viewport: above the point there is only the canvas.
  EXPECT_FALSE(eng::UiInput::TapAt(f.engine, 50, 1000 - (-50)));
  EXPECT_TRUE(eng::UiInput::TapAt(f.engine, 50, 1000 - 150));  // row 0
  EXPECT_EQ(f.presses[0], 1);
}

TEST(ScrollInput, WheelAndDragMoveTheContent) {
  ScrollFixture f;
  EXPECT_EQ(eng::UiInput::ScrollViewAt(f.engine, 50, 950), f.view);
  EXPECT_EQ(eng::UiInput::ScrollViewAt(f.engine, 500, 500), nullptr);

  eng::PointerTracker pointer;
  eng::Input::SetPointerPosition({50, 950});
  pointer.Wheel(f.engine, -1);  // towards the user: down the list by 60 of 300
  EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition, 0.8f);
  EXPECT_FLOAT_EQ(eng::Input::mouseWheel(), -1);
  pointer.Wheel(f.engine, 5);
  EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition, 1);

  // Drag up by 150 pixels in steps: the content follows, and it is no tap.
  pointer.Down(f.engine, 50, 950);
  EXPECT_EQ(eng::Input::touchCount(), 1);
  pointer.Move(f.engine, 50, 945);  // under the drag threshold: nothing moves yet
  EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition, 1);
  pointer.Move(f.engine, 50, 900);
  pointer.Move(f.engine, 50, 800);
  EXPECT_FALSE(pointer.Up(f.engine, 50, 800));
  EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition, 0.5f);
  EXPECT_EQ(eng::Input::touchCount(), 0);
  EXPECT_EQ(f.presses, (std::vector<int>{0, 0, 0, 0, 0}));

  // A short press is a tap where it ends: row 2 is now in the lower half.
  pointer.Down(f.engine, 50, 850);
  EXPECT_TRUE(pointer.Up(f.engine, 53, 852));
  EXPECT_EQ(f.presses[2], 1);
}

// 300 units to scroll; a key moves 0.8 of the 200-unit view: 160.
TEST(ScrollInput, UpDownAndThePageKeysScrollTheShownViewAndNothingElse) {
  ScrollFixture f;
  auto key = [&](eng::Key k) {
    eng::PressKey(f.engine, {k});
    return f.view->verticalNormalizedPosition;
  };
  EXPECT_NEAR(key(eng::Key::DownArrow), 1 - 160.0f / 300, 1e-4);
  EXPECT_FLOAT_EQ(key(eng::Key::PageDown), 0);
  EXPECT_NEAR(key(eng::Key::PageUp), 160.0f / 300, 1e-4);
  EXPECT_FLOAT_EQ(key(eng::Key::UpArrow), 1);
  EXPECT_EQ(eng::UiFocus::Focused(f.engine), nullptr) << "no control rung";
  EXPECT_EQ(f.presses, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(key(eng::Key::LeftArrow), 1);

  // Under a pop-up the page's text stays where it is.
  eng::Object* popup = f.FullRect(f.canvas, "popup");
  popup->AddComponent<eng::FocusTrap>();
  EXPECT_FLOAT_EQ(key(eng::Key::DownArrow), 1);
  popup->SetActive(false);
  f.view->object().AddComponent<eng::UiGroup>()->alpha = 0;
  EXPECT_FLOAT_EQ(key(eng::Key::DownArrow), 1) << "faded out";
}

TEST(PointerInput, TouchDeltaIsPerFrameWithYUp) {
  CanvasFixture f(1000, 1000);
  eng::Input::Reset();
  eng::PointerTracker pointer;
  pointer.Down(f.engine, 500, 500);
  pointer.Move(f.engine, 510, 480);
  pointer.Move(f.engine, 530, 470);
  EXPECT_FLOAT_EQ(eng::Input::touchDelta().x, 30);
  EXPECT_FLOAT_EQ(eng::Input::touchDelta().y, 30);
  eng::Input::EndFrame();
  EXPECT_FLOAT_EQ(eng::Input::touchDelta().x, 0);
  EXPECT_EQ(eng::Input::touchCount(), 1);  // still held

  eng::Input::PressCloseMark();
  EXPECT_TRUE(eng::Input::closeMarkPressed());
  eng::Input::EndFrame();
  EXPECT_FALSE(eng::Input::closeMarkPressed());
}

TEST(Links, TheLinkUnderAPointOnAScreenLabel) {
  CanvasFixture f(1000, 1000);
  eng::Object* canvas = f.ScreenCanvas({1000, 1000});
  // 200 x 24 at the bottom left: one line of font size 20 (10 units a char).
  eng::Object* o = f.Rect(canvas, "label", {0, 0}, {200, 24});
  auto* label = o->AddComponent<eng::RichTextLabel>();
  label->fontSize = 20;
  label->align = eng::RichTextLabel::Align::Left;
  label->text = "go <link=https://a.it/x><color=#12AD69>a.it/x</color></link>";
  // "go " is 30 wide, the link 60.
  EXPECT_EQ(eng::LinkUnderPoint(*label, 50, 988).value_or(""), "https://a.it/x");
  EXPECT_FALSE(eng::LinkUnderPoint(*label, 10, 988));
  EXPECT_FALSE(eng::LinkUnderPoint(*label, 100, 988));
  EXPECT_FALSE(eng::LinkUnderPoint(*label, 50, 900));
}

}  // namespace
