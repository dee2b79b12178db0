// Covers src/experience/bottom_bar.cpp.
#include "experience/bottom_bar.h"

#include "app/scenes/bottom_bar.h"
#include "app/scenes/popup_scene_parts.h"
#include "catalog/catalog_manager.h"
#include "engine/gaze_target.h"
#include "engine/prefs.h"
#include "flow/flow_fixture.h"
#include "flow/page_popup_double_button.h"

namespace aed::testing {
namespace {

// English catalogue for the tests: a "#!!KEY 0" line, then the text on the line after it. Besides
// the bar's captions it holds the exit pop-up's texts, which the Menu test compares word for word.
const char* kTexts =
    "## Catalogue language file ##\n"
    "#!!P_BAR_BACK 0\nBack\n"
    "#!!P_BAR_SETTINGS 0\nSettings\n"
    "#!!P_BAR_MOBILE 0\nPhone\n"
    "#!!P_POPUP_EXITVIDEO_TITLE 0\nLeave?\n"
    "#!!P_POPUP_EXITVIDEO_DESCRIPTION 0\nThe video stops.\n"
    "#!!P_POPUP_CONFIRM 0\nYes\n"
    "#!!P_POPUP_DENY 0\nNo\n";
const char* kItalian =
    "## Catalogue language file ##\n"
    "#!!P_BAR_BACK 0\nIndietro\n"
    "#!!P_BAR_SETTINGS 0\nImpostazioni\n";

// Shown() walks this array, so its order fixes the expected strings whatever order a page asks in:
// {Settings, backpage} reads "backpage Settings ".
constexpr element kAll[] = {element::backpage, element::goMenu,  element::goMenu2, element::switchMobile,
                            element::switchVR, element::ItaLang, element::engLang, element::Settings};

// The bar and the pop-ups as the scenes build them, over a flow manager in
// phone mode with the pages a test adds.
class BottomBarTest : public FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    AddCatalogue({{"en", kTexts}, {"it", kItalian}});
    eng::Object* holder = engine.CreateObject("Scene");
    // Inactive while the pop-ups are made with it, so that whatever hangs on it comes alive only
    // once everything is in place.
    holder->SetActive(false);
    scenes::MakeBottomBar(engine, {mobileRoot, vrRoot});
    scenes::MakePopups(engine, Run(), {mobileRoot, vrRoot}, holder);
    holder->SetActive(true);
    engine.Tick(0.1);
    bar = engine.Find("BottomBar")->GetComponent<BottomBar>();
  }
  // Writes the buttons into the page's first activeComponents entry, so a test can swap that list
  // later and switch to the page again. A page made without `back` keeps none, and its Back button
  // then has nowhere to go.
  RecordingPage* PageWithBar(PageT id, std::vector<element> buttons, PageT back = PageT::none) {
    RecordingPage* page = AddPage(id);
    page->activeComponents[0].activeElements = std::move(buttons);
    page->onBackOpenPage = back;
    return page;
  }
  // Names of the active buttons, each with a trailing space. A button counts only when it is
  // active in the hierarchy, so a hidden bar gives an empty string even if its buttons are
  // switched on.
  std::string Shown(const std::string& canvas = "Canvas_MO") {
    std::string names;
    for (element kind : kAll)
      if (Active(canvas + "/C_BottomBar/" + ToString(kind))) names += ToString(kind) + " ";
    return names;
  }
  // A path that finds nothing counts as not active, so an EXPECT_FALSE on it passes for a mistyped
  // path too.
  bool Active(const std::string& path) {
    eng::Object* o = engine.Find(path);
    return o && o->activeInHierarchy();
  }
  // A missing object comes back as a readable text that shows the path in the failed comparison.
  std::string Label(const std::string& path) {
    eng::Object* o = engine.Find(path);
    return o ? o->GetComponent<eng::RichTextLabel>()->text : "<missing " + path + ">";
  }
  // The viewer's trigger on a bar button.
  void Click(element kind) {
    const std::string path = "Canvas_VR/C_BottomBar/" + ToString(kind);
    ASSERT_TRUE(engine.Find(path)->GetComponent<eng::GazeTarget>()->RaiseClick()) << path;
  }
  void Tap(element kind) {
    const std::string path = "Canvas_MO/C_BottomBar/" + ToString(kind);
    ASSERT_TRUE(engine.Find(path)->GetComponent<eng::UiButton>()->Press()) << path;
  }

  BottomBar* bar = nullptr;
};

// Each case rewrites one page's button list and then switches to that page, since the bar takes
// the list at the switch. The second case asks for both mode switches and gets only switchVR,
// because the phone is already the current mode.
TEST_F(BottomBarTest, EachPageShowsExactlyTheButtonsItNamesOnThePhoneCanvas) {
  struct Case {
    std::vector<element> asked;
    const char* shown;
  };
  const Case cases[] = {
      {{element::Settings, element::backpage}, "backpage Settings "},
      {{element::switchMobile, element::switchVR, element::Settings}, "switchVR Settings "},
      {{element::goMenu}, "goMenu "},
      {{element::ItaLang, element::engLang}, "ItaLang engLang "},
  };
  int k = 0;
  for (const Case& c : cases) {
    // Alternates DaeSelector, Device, DaeSelector, Device, so that each switch goes to a page
    // other than the current one. From the third case on the pages exist and only their lists
    // change.
    const PageT id = k++ % 2 ? PageT::Device : PageT::DaeSelector;
    if (!Manager_Flow_Base::PageI(id)) AddPage(id);
    dynamic_cast<Page*>(Manager_Flow_Base::PageI(id))->activeComponents[0].activeElements = c.asked;
    flow->SwitchPage(id);
    EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FALSE(engine.Find("Canvas_VR/C_BottomBar")->activeSelf());
  }
  // A button the bar keeps switched off stays hidden when a page asks for it.
  bar->elements[0].isActive = false;  // backpage
  // The loop ended on Device, so the test leaves it first; the switch back then shows the bar with
  // backpage turned off.
  flow->SwitchPage(PageT::DaeSelector);
  dynamic_cast<Page*>(Manager_Flow_Base::PageI(PageT::Device))->activeComponents[0].activeElements = {
      element::Settings, element::backpage};
  flow->SwitchPage(PageT::Device);
  EXPECT_EQ(Shown(), "Settings ");
}

// On the phone switchMobile names no usable button, so a page asking only for it is treated like
// one with an empty list.
TEST_F(BottomBarTest, APageAskingForNothingTheBarHasHidesTheBar) {
  PageWithBar(PageT::SceneSelector, {element::Settings});
  PageWithBar(PageT::DaeSelector, {element::switchMobile});  // a viewer button only
  PageWithBar(PageT::Device, {});
  flow->SwitchPage(PageT::SceneSelector);
  ASSERT_TRUE(Active("Canvas_MO/C_BottomBar"));
  flow->SwitchPage(PageT::DaeSelector);
  EXPECT_FALSE(Active("Canvas_MO/C_BottomBar"));
  // Goes back to the page with a bar, so that the empty list is tried from a visible bar and not
  // from one already hidden.
  flow->SwitchPage(PageT::SceneSelector);
  flow->SwitchPage(PageT::Device);
  EXPECT_FALSE(Active("Canvas_MO/C_BottomBar"));

  EXPECT_FALSE(bar->ThereAreValidElements({}));
  EXPECT_FALSE(bar->ThereAreValidElements({element::switchMobile, element::none}));
  EXPECT_TRUE(bar->ThereAreValidElements({element::switchMobile, element::goMenu2}));
  // In the viewer the switch to the viewer is the one button the bar lacks.
  main->currentDevice = DeviceT::Cardboard;
  EXPECT_TRUE(bar->ThereAreValidElements({element::Settings, element::backpage}));
  EXPECT_TRUE(bar->ThereAreValidElements({element::switchMobile}));
  EXPECT_FALSE(bar->ThereAreValidElements({element::switchVR}));
}

TEST_F(BottomBarTest, InTheViewerItsGazeButtonsDoWhatThePhoneButtonsDo) {
  PageWithBar(PageT::SceneSelector, {element::switchMobile, element::switchVR, element::Settings});
  PageWithBar(PageT::Settings, {element::backpage}, PageT::SceneSelector);
  // Set before the switch, because the bar picks its canvas for the current device when a page
  // opens.
  main->currentDevice = DeviceT::Cardboard;
  flow->SwitchPage(PageT::SceneSelector);
  EXPECT_TRUE(Active("Canvas_VR/C_BottomBar"));
  EXPECT_EQ(Shown("Canvas_VR"), "switchMobile Settings ");
  EXPECT_EQ(Label("Canvas_VR/C_BottomBar/switchMobile/caption"), "Phone");
  Click(element::Settings);
  EXPECT_EQ(flow->currentPage(), PageT::Settings);
  EXPECT_EQ(Shown("Canvas_VR"), "backpage ");
  Click(element::backpage);
  EXPECT_EQ(flow->currentPage(), PageT::SceneSelector);
  Click(element::switchMobile);
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  // The mode changes in the click itself, while the bar is checked on the phone canvas three
  // frames later. The page is the same one, so the same list now yields switchVR in place of
  // switchMobile.
  Frames(3);
  EXPECT_EQ(Shown(), "switchVR Settings ");
  EXPECT_FALSE(Active("Canvas_VR/C_BottomBar"));
}

TEST_F(BottomBarTest, BackOpensTheCurrentPagesBackPageAndANoneBackPageChangesNothing) {
  PageWithBar(PageT::SceneSelector, {element::Settings});
  PageWithBar(PageT::DaeSelector, {element::backpage}, PageT::SceneSelector);
  PageWithBar(PageT::Device, {element::backpage});
  flow->SwitchPage(PageT::DaeSelector);
  Tap(element::backpage);
  EXPECT_EQ(flow->currentPage(), PageT::SceneSelector);
  EXPECT_TRUE(Active("Canvas_MO/Page_SceneSelector"));
  EXPECT_FALSE(Active("Canvas_MO/Page_DaeSelector"));

  flow->SwitchPage(PageT::Device);
  Tap(element::backpage);
  // The spelling and the double space belong to the logged messages, so they must change together
  // with them.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Page not fount name = none !"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Page to OPEN not found  name = none"));
  EXPECT_EQ(flow->currentPage(), PageT::Device);
  EXPECT_TRUE(Active("Canvas_MO/Page_Device"));
}

TEST_F(BottomBarTest, SettingsOpensTheSettingsPage) {
  PageWithBar(PageT::SceneSelector, {element::Settings});
  PageWithBar(PageT::Settings, {element::backpage}, PageT::SceneSelector);
  flow->SwitchPage(PageT::SceneSelector);
  Tap(element::Settings);
  EXPECT_EQ(flow->currentPage(), PageT::Settings);
  EXPECT_EQ(Shown(), "backpage ");
}

TEST_F(BottomBarTest, LanguageButtonsSwitchTheCatalogueRefreshTheCaptionsAndStoreTheChoice) {
  PageWithBar(PageT::SceneSelector, {element::ItaLang, element::engLang, element::backpage, element::Settings});
  flow->SwitchPage(PageT::SceneSelector);
  EXPECT_EQ(Label("Canvas_MO/C_BottomBar/Settings/caption"), "Settings");
  Tap(element::ItaLang);
  EXPECT_EQ(Label("Canvas_MO/C_BottomBar/Settings/caption"), "Impostazioni");
  EXPECT_EQ(Label("Canvas_MO/C_BottomBar/backpage/caption"), "Indietro");
  // 0 is stored for Italian and 1 for English; the default of -1 keeps a missing key apart from
  // both.
  EXPECT_EQ(engine.prefs().GetInt(MainManager::kLanguageKey, -1), 0);
  Tap(element::engLang);
  EXPECT_EQ(Label("Canvas_MO/C_BottomBar/Settings/caption"), "Settings");
  // Again while already English: stored again, texts shown again.
  engine.prefs().DeleteKey(MainManager::kLanguageKey);
  // The blank label and the deleted key make a skipped refresh or store visible, as both would
  // otherwise still hold the right values.
  engine.Find("Canvas_MO/C_BottomBar/Settings/caption")->GetComponent<eng::RichTextLabel>()->text = "";
  Tap(element::engLang);
  EXPECT_EQ(engine.prefs().GetInt(MainManager::kLanguageKey, -1), 1);
  EXPECT_EQ(Label("Canvas_MO/C_BottomBar/Settings/caption"), "Settings");
}

// The pop-up is a page of its own, so opening it hides the page that asked, and No must bring that
// page back with its bar.
TEST_F(BottomBarTest, MenuOutsideTheExperienceAsksFirstAndNoGoesBackToThePage) {
  PageWithBar(PageT::SceneSelector, {element::goMenu});
  flow->SwitchPage(PageT::SceneSelector);
  Tap(element::goMenu);
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);
  EXPECT_FALSE(Active("Canvas_MO/Page_SceneSelector"));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_EQ(Label("Canvas_MO/Page_PopUpDoubleButton/panel/titleBox/title"), "Leave?");
  EXPECT_EQ(Label("Canvas_MO/Page_PopUpDoubleButton/panel/description"), "The video stops.");
  EXPECT_FALSE(Active("Canvas_MO/C_BottomBar"));  // the pop-up asks for no bar

  ASSERT_TRUE(engine.Find("Canvas_MO/Page_PopUpDoubleButton/secondButton")->GetComponent<eng::UiButton>()->Press());
  EXPECT_EQ(flow->currentPage(), PageT::SceneSelector);
  EXPECT_TRUE(Active("Canvas_MO/Page_SceneSelector"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_EQ(Shown(), "goMenu ");
}

// Unlike goMenu, whose No returns to the page that asked, goMenu2 takes the page before it: after
// SceneSelector and then DaeSelector, the second button leads to SceneSelector.
TEST_F(BottomBarTest, TheSecondMenuButtonResumesThePreviousPage) {
  PageWithBar(PageT::SceneSelector, {});
  PageWithBar(PageT::DaeSelector, {element::goMenu2});
  flow->SwitchPage(PageT::SceneSelector);
  flow->SwitchPage(PageT::DaeSelector);
  Tap(element::goMenu2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "VIDEO PAUSED"));
  auto* popup = dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleButton));
  EXPECT_EQ(popup->BackPage(), PageT::SceneSelector);
  popup->OnClickSecond();
  EXPECT_EQ(flow->currentPage(), PageT::SceneSelector);
}

// A bar as scene data may leave it: a button without a kind, a kind this
// build does not know.
TEST(BottomBarBinding, UnboundButtonsAreLoggedAndLeftWithoutAction) {
  // Declared before the engine, so it captures from the engine's start and outlives it.
  eng::LogCapture log;
  eng::Engine engine;
  eng::Object* holder = engine.CreateObject("Bar");
  // Keeps the bar asleep until its elements are filled; the two errors come from activating it.
  holder->SetActive(false);
  auto* bar = holder->AddComponent<BottomBar>();
  eng::Object* face = engine.CreateObject("face", holder);
  face->AddComponent<eng::UiButton>();
  Element unnamed(face, nullptr), unknown(face, nullptr);
  unknown.name = static_cast<element>(42);
  bar->elements = {unnamed, unknown};
  holder->SetActive(true);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NOT Assigned nameObj Bar"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NOT implemented name " + ToString(static_cast<element>(42))));
  EXPECT_EQ(BottomBar::SharedAction(element::none), nullptr);
  // Every kind's action is made once and shared by every bar.
  EXPECT_EQ(BottomBar::SharedAction(element::backpage), BottomBar::SharedAction(element::backpage));
  EXPECT_THROW(bar->SwitchMode(), std::logic_error);
  EXPECT_THROW(bar->GetObject(), std::logic_error);
}

}  // namespace
}  // namespace aed::testing
