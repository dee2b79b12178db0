// Covers src/flow/manager_flow_base.cpp, src/flow/component_base.cpp.
#include "flow_fixture.h"

namespace aed::testing {
namespace {

using Flow = FlowFixture;

// Seven pages are opened in turn. A page enters the history when it is left, so the page now open
// is not in it. The list runs oldest first, ids[0] to ids[5], which makes six entries.
TEST_F(Flow, HistoryKeepsTheLastSixPreviousPages) {
  std::vector<PageT> ids{PageT::SceneSelector, PageT::DaeSelector, PageT::Settings, PageT::Credits,
                         PageT::Device,        PageT::Disclaimer,  PageT::Empty};
  // Pages must be registered before the first switch, because a switch to an unknown page is
  // refused and would leave a gap in the history.
  for (PageT id : ids) AddPage(id);
  for (PageT id : ids) flow->SwitchPage(id);
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  // The first opening pushed none; the seventh dropped it.
  std::vector<PageT> expected(ids.begin(), ids.end() - 1);
  EXPECT_EQ(flow->PageHistory(), expected);
  // GetLastPage gives the newest history entry, here the page that the seventh switch left.
  EXPECT_EQ(flow->GetLastPage(), PageT::Disclaimer);
}

// A switch to the page already open still runs the close and the open, so the page is activated
// once more. The history stays as it was, so going back can't land on the same page.
TEST_F(Flow, ReopeningTheCurrentPageLeavesHistoryAlone) {
  RecordingPage* a = AddPage(PageT::SceneSelector);
  flow->SwitchPage(PageT::SceneSelector);
  // Counts are taken relative to this point, so the test does not depend on how often the first
  // opening activated the page.
  int before = a->activations;
  auto history = flow->PageHistory();
  flow->SwitchPage(PageT::SceneSelector);
  EXPECT_EQ(a->activations, before + 1);
  EXPECT_GE(a->deactivations, 2);  // closed twice on a non-fading switch; harmless
  EXPECT_EQ(flow->PageHistory(), history);
  // The root ends up shown because the open comes after the close. In the reverse order the page
  // would hide itself.
  EXPECT_TRUE(a->roots.mobileElement->activeSelf());
}

// The old page fades out before the new one opens. At 0.1 s a frame the fade is still running
// after three frames and over after five, so the checks sit on both sides of its end.
TEST_F(Flow, ClosingAFadeablePageFadesTheCanvasOutThenOpensWithAlphaOne) {
  AddPage(PageT::SceneSelector, /*fadeable=*/true);
  RecordingPage* next = AddPage(PageT::DaeSelector);
  flow->SwitchPage(PageT::SceneSelector);
  // Six frames outlast the five that a fade-in takes. Without this wait the closing fade would
  // start from a canvas that is still partly transparent.
  Frames(6);  // its own fade-in
  ASSERT_FLOAT_EQ(mobileGroup->alpha, 1);
  bool called = false;
  IInteractive* result = flow->SwitchPage(PageT::DaeSelector, [&] { called = true; });
  EXPECT_EQ(result, static_cast<IInteractive*>(next));  // returned before the fade ends
  // Until the fade ends the old page remains the current one, although the call has already
  // returned the new page. Callers that need the new page open must use the callback.
  EXPECT_EQ(flow->currentPage(), PageT::SceneSelector);
  Frames(3);
  EXPECT_GT(mobileGroup->alpha, 0);
  EXPECT_LT(mobileGroup->alpha, 1);
  EXPECT_FALSE(called);
  Frames(2);
  EXPECT_TRUE(called);
  // The new page is not fadeable, so the canvas returns to full alpha in the same step that opens
  // it, with no fade-in.
  EXPECT_FLOAT_EQ(mobileGroup->alpha, 1);
  EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  EXPECT_EQ(next->activations, 1);
}

// No page is open at the start, so nothing has to fade out and the page is activated at once with
// the canvas at alpha 0. The callback waits for the fade-in: four frames (0.4 s) are too few, the
// fifth completes it.
TEST_F(Flow, OpeningAFadeablePageFadesTheCanvasInAndCallsBackAtTheEnd) {
  RecordingPage* page = AddPage(PageT::Settings, /*fadeable=*/true);
  bool called = false;
  flow->SwitchPage(PageT::Settings, [&] { called = true; });
  EXPECT_EQ(page->activations, 1);
  EXPECT_FLOAT_EQ(mobileGroup->alpha, 0);
  Frames(4);
  EXPECT_FALSE(called);
  EXPECT_GT(mobileGroup->alpha, 0);
  Frames(1);
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(mobileGroup->alpha, 1);
}

TEST_F(Flow, StayHideInPhoneModeClosesWithoutReopening) {
  RecordingPage* page = AddPage(PageT::Question);
  flow->SwitchPage(PageT::Question);
  int activations = page->activations;
  // A value that is neither 0 nor 1 makes the reset to 1 visible.
  mobileGroup->alpha = 0.3f;
  Manager_Flow_Base::SwitchCanvasRoot(flow->CanvasRoots, true);
  EXPECT_EQ(page->activations, activations);
  EXPECT_FALSE(page->roots.mobileElement->activeSelf());
  EXPECT_TRUE(mobileRoot->activeSelf());
  EXPECT_FALSE(vrRoot->activeSelf());
  EXPECT_FLOAT_EQ(mobileGroup->alpha, 1);  // set by the switch itself, not faded
}

// Entering viewer mode is spread over frames: the canvas is placed at once, the canvases swap at
// the end of this frame, and the page opens again at the end of the next. Each tick below checks
// one stage.
TEST_F(Flow, ViewerModePlacesTheWorldCanvasThenShowsItThenReopensThePage) {
  RecordingPage* page = AddPage(PageT::SceneSelector);
  flow->SwitchPage(PageT::SceneSelector);
  vrCamera->transform().localPosition = {0, 1.6f, 0};
  main->currentDevice = DeviceT::Cardboard;
  // The roots are put in the phone arrangement by hand, so the later swap is a real change of both
  // flags.
  vrRoot->SetActive(false);
  mobileRoot->SetActive(true);
  int activations = page->activations;

  Manager_Flow_Base::DeviceHasSwitched();
  // The canvas stands at the camera's height and 5 units ahead on z: camera (0, 1.6, 0) gives (0,
  // 1.6, 5).
  eng::Vec3 p = vrRoot->transform().position();
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 1.6f);
  EXPECT_FLOAT_EQ(p.z, 5);
  EXPECT_FALSE(vrRoot->activeSelf());

  engine.Tick(0.1);  // end of this frame: canvases swap
  EXPECT_TRUE(vrRoot->activeSelf());
  EXPECT_FALSE(mobileRoot->activeSelf());
  EXPECT_EQ(page->activations, activations);

  engine.Tick(0.1);  // end of the next: the page re-opens on the world canvas
  EXPECT_EQ(page->activations, activations + 1);
  EXPECT_TRUE(page->roots.vrElement->activeSelf());
  EXPECT_FALSE(page->roots.mobileElement->activeSelf());
}

TEST_F(Flow, MissingPagesAreLoggedAndChangeNothing) {
  AddPage(PageT::SceneSelector);
  // The target is looked up before anything is closed or recorded, so the current page is still
  // none afterwards.
  EXPECT_EQ(flow->SwitchPage(PageT::Credits), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Page not fount name = Credits !"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Page to OPEN not found  name = Credits"));
  EXPECT_EQ(flow->currentPage(), PageT::none);

  flow->SetCurrentPageOpen(PageT::Device);  // current page never registered
  // SceneSelector is registered, yet the switch is refused because the page to close can't be
  // found. The current page therefore stays Device.
  EXPECT_EQ(flow->SwitchPage(PageT::SceneSelector), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Page to CLOSE not found  name = Device"));
  EXPECT_EQ(flow->currentPage(), PageT::Device);
}

TEST_F(Flow, UnassignedDeviceModeLeavesCanvasesAlone) {
  main->currentDevice = DeviceT::none;
  // Both roots start shown, which no assigned mode would leave so. If either call chose a side,
  // one of the flags below would change.
  mobileRoot->SetActive(true);
  vrRoot->SetActive(true);
  Manager_Flow_Base::SwitchCanvasRoot(flow->CanvasRoots, false);
  Manager_Flow_Base::SwitchRoot(flow->CanvasRoots);
  EXPECT_EQ(log.Count("Not Assigned!"), 2);
  EXPECT_TRUE(mobileRoot->activeSelf());
  EXPECT_TRUE(vrRoot->activeSelf());
}

// A bar component that records what it was told.
class RecordingBar : public aed::Component, public IComponent {
 public:
  void Init() override {}
  void Activate() override {}
  void Deactivate() override {
    ++deactivations;
    aed::Component::Deactivate();
  }
  void SwitchMode() override {}
  eng::Object* GetObject() override { return &object(); }
  ComponentT ComponentName() override { return componentName; }
  void ActivateWithComponentElement(const std::vector<element>& e) override { shown = e; }
  // An empty selector list counts as having nothing to show, which is what makes SetComponent hide
  // the bar in the last step of the test below.
  bool ThereAreValidElements(const std::vector<element>& e) override { return !e.empty(); }
  int deactivations = 0;
  std::vector<element> shown;
};

TEST_F(Flow, BarsFollowThePageSelectors) {
  auto* bottom = engine.CreateObject("bottom")->AddComponent<RecordingBar>();
  bottom->componentName = ComponentT::BottomBar;
  auto* top = engine.CreateObject("top")->AddComponent<RecordingBar>();
  top->componentName = ComponentT::TopBar;
  engine.Tick(0.1);  // components register before their first frame
  ASSERT_EQ(flow->components.size(), 2u);

  // TopBar is absent from the selectors, so it is deactivated with a warning, while BottomBar
  // receives its element list unchanged.
  flow->SetComponent({{ComponentT::BottomBar, {element::Settings, element::backpage}}});
  EXPECT_EQ(bottom->shown, (std::vector<element>{element::Settings, element::backpage}));
  EXPECT_EQ(top->deactivations, 1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "componente disattivato TopBar"));

  flow->SetComponent({{ComponentT::BottomBar, {}}, {ComponentT::TopBar, {}}});
  EXPECT_EQ(bottom->deactivations, 1);  // no valid elements: hidden
}

}  // namespace
}  // namespace aed::testing
