// Covers src/flow/page_popup_double_button.cpp, src/flow/page_popup_one_button.cpp.
#include "app/scenes/popup_scene_parts.h"
#include "catalog/catalog_manager.h"
#include "flow/page_popup_double_button.h"
#include "flow/page_popup_one_button.h"
#include "flow_fixture.h"

namespace aed::testing {
namespace {

// Each entry is a marker line with the key, then the text on the next line. Keys are matched
// letter by letter, so their spelling here has to equal the one passed to the pop-up calls below.
const char* kTexts =
    "## Catalogue language file ##\n"
    "#!!P_POPUP_NOCONNECTION_TITLE 0\nNo connection\n"
    "#!!P_POPUP_NOCONNECTION_DESRIPTION 0\nCheck the connection.\n"
    "#!!P_POPUP_NOVIDEO_TITLE 0\nNo video\n"
    "#!!P_POPUP_NOVIDEO_DESCRITPION 0\nChoose another.\n"
    "#!!P_POPUP_EXITVIDEO_TITLE 0\nLeave?\n"
    "#!!P_POPUP_EXITVIDEO_DESCRIPTION 0\nThe video stops.\n"
    "#!!P_POPUP_CONFIRM 0\nYes\n"
    "#!!P_POPUP_DENY 0\nNo\n";

// The scene's two pop-ups, built by the scene code, over a flow manager.
class PopUpTest : public FlowFixture {
 protected:
  // The order matters: the managers and both canvas roots come first, then the texts, then the
  // pop-ups. The pages are found through the registry, so the lookup has to wait until they have
  // woken and a frame has run.
  void SetUp() override {
    FlowFixture::SetUp();
    AddCatalogue({{"en", kTexts}});
    // Pages wake once their fields are set, as in a scene build.
    eng::Object* pages = engine.CreateObject("Pages");
    pages->SetActive(false);
    scenes::MakePopups(engine, Run(), {mobileRoot, vrRoot}, pages);
    pages->SetActive(true);
    engine.Tick(0.1);
    // The registry hands out an interface pointer. The cast gives null both for an unregistered
    // page and for one of another class, and the assertions below stop the test in either case.
    one = dynamic_cast<Page_PopUpOneButton*>(Manager_Flow_Base::PageI(PageT::Popup_OneButton));
    two = dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleButton));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
  }
  std::string Text(const char* path) {
    // A missing object yields a text naming its path, so a failed comparison says what was absent.
    // An object that is found must carry a label.
    eng::Object* o = engine.Find(path);
    return o ? o->GetComponent<eng::RichTextLabel>()->text : "<missing " + std::string(path) + ">";
  }
  // Looks at the whole parent chain, so an element inside a hidden pop-up counts as hidden even if
  // its own flag is set.
  bool Active(const char* path) {
    eng::Object* o = engine.Find(path);
    return o && o->activeInHierarchy();
  }
  // The path must lead to an existing button. A failed assertion in this helper ends the helper,
  // not the test that called it.
  void Tap(const char* path) { ASSERT_TRUE(engine.Find(path)->GetComponent<eng::UiButton>()->Press()) << path; }

  Page_PopUpOneButton* one = nullptr;
  Page_PopUpDoubleButton* two = nullptr;
};

// Opens the one-button pop-up twice, first as an error and then as a plain notice, to show that
// title box, extra text, back page and OK action are all set afresh by the second call.
TEST_F(PopUpTest, ErrorPopUpShowsTheErrorTitleAndTheWrappedCode) {
  AddPage(PageT::SceneSelector);
  flow->SwitchPage(PageT::SceneSelector);
  int ok = 0;
  flow->OpenOneButtonPopUp(
      "P_POPUP_NOCONNECTION_TITLE", "P_POPUP_NOCONNECTION_DESRIPTION", "Err:000", [&] { ++ok; }, PageT::none, true,
      ImageName::none);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "BLACK SCREEN DEBUG: START POPUP PAGE! "));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton"));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton/panel/titleNormalBox"));
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox/text"), "No connection");
  // The title is written to both boxes and the error flag just picks which one is visible.
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpOneButton/panel/titleNormalBox/text"), "No connection");
  // The extra text goes on a new line in brackets, after two spaces: "Err:000" becomes "\n
  // (Err:000)".
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpOneButton/panel/description"), "Check the connection.\n  (Err:000)");
  EXPECT_EQ(flow->currentPage(), PageT::SceneSelector);  // lies over the page
  // PageT::none was passed as the back page, so the pop-up took the page that was open at the
  // time.
  EXPECT_EQ(one->BackPage(), PageT::SceneSelector);

  Tap("Canvas_MO/Page_PopUpOneButton/okButton");
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton"));

  // A later notice with no extra text shows none (not the earlier code); with
  // no OK action the button only hides the pop-up.
  flow->OpenOneButtonPopUp("P_POPUP_NOVIDEO_TITLE", "P_POPUP_NOVIDEO_DESCRITPION", "", nullptr, PageT::Device, false,
                           ImageName::none);
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox"));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton/panel/titleNormalBox"));
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpOneButton/panel/description"), "Choose another.");
  // An explicit back page is kept as given, even though the open page is SceneSelector.
  EXPECT_EQ(one->BackPage(), PageT::Device);
  Tap("Canvas_MO/Page_PopUpOneButton/okButton");
  // The counter stays at 1, which proves that the null action replaced the earlier one.
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton"));
}

// Each action records the current page at the moment it runs. "deny@Empty" shows that the switch
// back was finished before the action started, so an action may itself open another page without
// being overridden by the return.
TEST_F(PopUpTest, DenyTurnsBackFirstThenRunsItsAction) {
  AddPage(PageT::Empty);
  flow->SwitchPage(PageT::Empty);
  std::vector<std::string> order;
  flow->OpenDoubleButtonPopUp(
      "P_POPUP_EXITVIDEO_TITLE", "P_POPUP_EXITVIDEO_DESCRIPTION",
      [&] { order.push_back("confirm@" + ToString(flow->currentPage())); },
      [&] { order.push_back("deny@" + ToString(flow->currentPage())); }, PageT::Empty, "");
  // Unlike the one-button pop-up, this one is opened as a page of its own and becomes the current
  // page.
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpDoubleButton/panel/titleBox/title"), "Leave?");
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpDoubleButton/firstButton/label"), "Yes");
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpDoubleButton/secondButton/label"), "No");
  Tap("Canvas_MO/Page_PopUpDoubleButton/secondButton");
  EXPECT_EQ(order, (std::vector<std::string>{"deny@Empty"}));
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  auto& h = flow->PageHistory();
  // Guards the index below: size() is unsigned, so size() - 2 would wrap round on a shorter list.
  ASSERT_GE(h.size(), 2u);
  // Opening the pop-up pushed Empty and turning back pushed the pop-up, so these are the last two
  // entries in that order.
  EXPECT_EQ(h[h.size() - 2], PageT::Empty);
  EXPECT_EQ(h.back(), PageT::Popup_DoubleButton);
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
}

// Asked again while it is open, with itself as the page to go back to: one
// pop-up, the latest actions, and "no" still back to the page below.
TEST_F(PopUpTest, OpenedOverItselfItKeepsThePageItWasOpenedOver) {
  AddPage(PageT::Question);
  flow->SwitchPage(PageT::Question);
  std::vector<std::string> order;
  flow->OpenDoubleButtonPopUp(
      "P_POPUP_EXITVIDEO_TITLE", "P_POPUP_EXITVIDEO_DESCRIPTION", nullptr, [&] { order.push_back("first"); },
      PageT::Question, "");
  // At this point currentPage() is the pop-up, so it is offered itself as back page. Taking that
  // would make "no" open the pop-up again instead of closing it.
  flow->OpenDoubleButtonPopUp(
      "P_POPUP_EXITVIDEO_TITLE", "P_POPUP_EXITVIDEO_DESCRIPTION", nullptr, [&] { order.push_back("second"); },
      flow->currentPage(), "");
  EXPECT_EQ(two->BackPage(), PageT::Question);
  Tap("Canvas_MO/Page_PopUpDoubleButton/secondButton");
  // A single entry shows that the second call replaced the first action rather than adding to it.
  EXPECT_EQ(order, (std::vector<std::string>{"second"}));
  EXPECT_EQ(flow->currentPage(), PageT::Question);
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
}

// The reverse order of the deny button: the action still sees the pop-up as the current page, and
// the return to Settings follows. The null deny action is accepted, as that button is not used
// here.
TEST_F(PopUpTest, ConfirmRunsItsActionBeforeTurningBack) {
  AddPage(PageT::Settings);
  flow->SwitchPage(PageT::Settings);
  std::vector<std::string> order;
  flow->OpenDoubleButtonPopUp(
      "P_POPUP_EXITVIDEO_TITLE", "P_POPUP_EXITVIDEO_DESCRIPTION",
      [&] { order.push_back("confirm@" + ToString(flow->currentPage())); }, nullptr, PageT::Settings, "");
  Tap("Canvas_MO/Page_PopUpDoubleButton/firstButton");
  // The page name is compared exactly as ToString writes it, capitals included.
  EXPECT_EQ(order, (std::vector<std::string>{"confirm@Popup_DoubleBUtton"}));
  EXPECT_EQ(flow->currentPage(), PageT::Settings);
}

TEST_F(PopUpTest, MissingPopUpsAndPicturesAreLogged) {
  auto shown = [&](const char* picture) {
    return engine.Find(std::string("Canvas_MO/Page_PopUpOneButton/panel/") + picture)->activeSelf();
  };
  // Called directly, without opening the pop-up, which is why the helper above reads each
  // picture's own flag and not its visibility on screen.
  one->ActivateAttachmentImage(ImageName::vrIconGif);
  EXPECT_TRUE(shown("vrIconGif"));
  EXPECT_FALSE(shown("vrIcon"));
  EXPECT_FALSE(log.Contains("ATTACHMENT IMAGE NOT FOUND"));
  one->attachmentImages.erase(one->attachmentImages.begin());  // a scene without the still picture
  one->ActivateAttachmentImage(ImageName::VrIcon);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "ATTACHMENT IMAGE NOT FOUND!:name: VrIcon"));
  // The previous picture is hidden even when the requested one isn't found, so a failed request
  // leaves no picture rather than the wrong one.
  EXPECT_FALSE(shown("vrIconGif"));

  // From here on the pointers one and two must not be used, since their objects are being
  // destroyed. The tick lets both pages leave the registry before the calls below.
  engine.Destroy(&one->object());
  engine.Destroy(&two->object());
  engine.Tick(0.1);
  // With no pop-up registered, the call logs an error and returns null, so a caller must check the
  // result before using it.
  EXPECT_EQ(flow->OpenOneButtonPopUp("a", "b", "", nullptr, PageT::none, false, ImageName::none), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Page to OPEN in OPEN POPUP ONE not found  name = Popup_OneButton"));
  EXPECT_EQ(flow->OpenDoubleButtonPopUp("a", "b", nullptr, nullptr, PageT::none, ""), nullptr);
  EXPECT_TRUE(
      log.Contains(eng::LogLevel::Error, "Page to OPEN in OPEN POP UP DOUBLE not found  name = Popup_DoubleBUtton"));
}

}  // namespace
}  // namespace aed::testing
