// Covers src/flow/page.cpp.
#include "flow_fixture.h"

namespace aed::testing {
namespace {

// Sets a flag that the base constructor leaves alone, to get a pair whose viewer object exists but
// is marked as not in use.
class OneSidedPair : public DoubleObject {
 public:
  OneSidedPair(eng::Object* m, eng::Object* v) : DoubleObject(m, v) { isVr = false; }
};

using PageBase = FlowFixture;

// The flag affects GetVRElement, and through it what a page shows or hides. GetObjects and
// GetObjectByMode still return the object.
TEST_F(PageBase, ClearedSideFlagHidesTheMemberFromShowingButNotFromListingOrMode) {
  eng::Object* m = engine.CreateObject("m");
  eng::Object* v = engine.CreateObject("v");
  OneSidedPair pair(m, v);
  EXPECT_EQ(pair.GetVRElement(), nullptr);
  EXPECT_EQ(pair.GetObjects(), (std::vector<eng::Object*>{m, v}));
  main->currentDevice = DeviceT::Cardboard;
  EXPECT_EQ(pair.GetObjectByMode(), v);

  RecordingPage* page = AddPage(PageT::Settings);
  // The assignment copies just the DoubleObject part of the pair. The cleared flag is a base
  // member, so it survives the copy.
  page->roots = pair;
  page->Deactivate();
  EXPECT_FALSE(m->activeSelf());
  EXPECT_TRUE(v->activeSelf());  // untouched
}

TEST_F(PageBase, ObjectByModeLogsUnassignedAndUnknownModes) {
  DoubleObject pair(engine.CreateObject("m"), engine.CreateObject("v"));
  main->currentDevice = DeviceT::none;
  EXPECT_EQ(pair.GetObjectByMode(), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Device not assigned!"));
  // The value 7 has no name in the enum, so the message carries the number itself. Both failures
  // return null, which callers have to expect.
  main->currentDevice = static_cast<DeviceT>(7);
  EXPECT_EQ(pair.GetObjectByMode(), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NOT implemented name 7"));
}

TEST_F(PageBase, HideGivesRootsWithoutGroupsANewOne) {
  RecordingPage* page = AddPage(PageT::Credits);
  // Checked first, so that the groups found after Hide are known to have been added by it.
  ASSERT_EQ(page->roots.mobileElement->GetComponent<eng::UiGroup>(), nullptr);
  page->Hide();
  auto* mg = page->roots.mobileElement->GetComponent<eng::UiGroup>();
  auto* vg = page->roots.vrElement->GetComponent<eng::UiGroup>();
  ASSERT_NE(mg, nullptr);
  ASSERT_NE(vg, nullptr);
  EXPECT_FLOAT_EQ(mg->alpha, 0);
  EXPECT_FLOAT_EQ(vg->alpha, 0);
}

TEST_F(PageBase, ShowSetsBarsByThePageFlags) {
  flow->bottomBar = engine.CreateObject("bottom");
  flow->topBar = engine.CreateObject("top");
  // The top bar starts hidden and the bottom bar shown, the opposite of what the page flags ask,
  // so Show has to change both.
  flow->topBar->SetActive(false);
  RecordingPage* page = AddPage(PageT::Credits);
  page->isBottomBar = false;
  page->isTopBar = true;
  page->Show();
  EXPECT_FALSE(flow->bottomBar->activeSelf());
  EXPECT_TRUE(flow->topBar->activeSelf());
}

// Gives the test a public way to call TurnBack.
class BackPage : public RecordingPage {
 public:
  void Back() { TurnBack(); }
};

// TurnBack looks at the stored back page alone. With none set it returns without a switch; with
// Settings set it opens that page through the flow manager.
TEST_F(PageBase, TurnBackOpensTheBackPageWhenSet) {
  AddPage(PageT::Settings);
  eng::Object* holder = engine.CreateObject("holder");
  auto* page = holder->AddComponent<BackPage>();
  page->pageName = PageT::Credits;
  page->Back();  // no back page: nothing
  EXPECT_EQ(flow->currentPage(), PageT::none);
  page->SetbackPage(PageT::Settings);
  page->Back();
  EXPECT_EQ(flow->currentPage(), PageT::Settings);
}

TEST_F(PageBase, PageWithoutConcreteClassIsNeitherInitialisedNorRegistered) {
  // Compared with the count before, as the registry may already hold pages.
  size_t before = flow->pages.size();
  engine.CreateObject("bare")->AddComponent<Page>();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Errror missing Interface on thisPage"));
  EXPECT_EQ(flow->pages.size(), before);
}

TEST_F(PageBase, RegisteredPageLeavesTheRegistryWhenDestroyed) {
  RecordingPage* page = AddPage(PageT::Device);
  EXPECT_EQ(Manager_Flow_Base::PageI(PageT::Device), static_cast<IPage*>(page));
  engine.Destroy(&page->object());
  // The lookup comes after a full frame, so the destruction has been carried through by then. A
  // stale entry would leave the flow manager with a dangling pointer.
  engine.Tick(0.1);
  EXPECT_EQ(Manager_Flow_Base::PageI(PageT::Device), nullptr);
}

}  // namespace
}  // namespace aed::testing
