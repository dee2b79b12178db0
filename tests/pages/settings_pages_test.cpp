// Covers src/pages/page_credits.cpp, src/pages/page_settings.cpp.
#include "base/not_implemented.h"
#include "engine/gaze_target.h"
#include "engine/scroll_view.h"
#include "engine/ui_input.h"
#include "pages/page_credits.h"
#include "pages/page_settings.h"
#include "pages_fixture.h"

namespace aed::pagetest {
namespace {

// Exercises the settings page and the two text pages it leads to, credits and disclaimer. The
// fixture opens the settings page first; the tests then operate a control and compare what the
// page shows with what reached the preferences, the main manager or the disk, since a change has
// to arrive in each place it concerns. Several tests leave a page and open it again, because icons
// and scroll positions are set on opening. Viewer behaviour is checked by setting currentDevice
// before the page is opened and clicking the gaze targets.
const std::string kSettings = "Canvas_MO/Page_Settings/";
const std::string kDouble = "Canvas_MO/Page_PopUpDoubleButton/";

class SettingsPageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // A fatal assertion in the base SetUp ends only that function, not this one, so without this
    // check the lines below could use a flow that was never built.
    if (HasFatalFailure()) return;
    flow->SwitchPage(PageT::Settings);
    ASSERT_EQ(flow->currentPage(), PageT::Settings);
    // The cast yields null if another type is registered for this page, and the assertion below
    // then stops the test before its body runs. The pointer is borrowed and must not be deleted
    // here.
    settings = dynamic_cast<Page_Settings*>(Manager_Flow_Base::PageI(PageT::Settings));
    ASSERT_NE(settings, nullptr);
    // Start-up messages are dropped so that later log checks see just what the test itself caused.
    log.Clear();
  }
  bool ToggleOn() { return At(kSettings + "gyroElementToggle")->GetComponent<eng::UiToggle>()->isOn(); }
  bool PressToggle() { return At(kSettings + "gyroElementToggle")->GetComponent<eng::UiToggle>()->Press(); }

  Page_Settings* settings = nullptr;
};

// The label counts in tenths, and a half goes to the even neighbour: 0.25 is 2.5 tenths and shows
// 2, where rounding half up would show 3, while 0.35 is 3.5 tenths and shows 4. 0.44 and 0.46 lie
// on either side of a half and round the ordinary way.
TEST_F(SettingsPageTest, VolumeLabelsRoundHalfToEven) {
  struct Case {
    float volume;
    const char* shown;
  } cases[] = {{0.7f, "Music: 7"},  {0.0f, "Music: 0"},  {1.0f, "Music: 10"}, {0.25f, "Music: 2"},
               {0.35f, "Music: 4"}, {0.44f, "Music: 4"}, {0.46f, "Music: 5"}};
  for (const Case& c : cases) EXPECT_EQ(settings->VolumeLabel(Page_Settings::kMusicLabelKey, c.volume), c.shown);
}

TEST_F(SettingsPageTest, VolumeStepsApplyAtOnceAndAreStored) {
  // Fresh preferences: the defaults, 0.8 music and 0.7 effects.
  EXPECT_EQ(Text(kSettings + "musicVolumeBtn/text"), "Music: 8");
  EXPECT_EQ(Text(kSettings + "SfcVolumeElementBtn/text"), "Effects: 7");
  // Two taps to the left take two steps of a tenth, from 0.8 to 0.6.
  ASSERT_TRUE(Tap(kSettings + "musicVolumeBtn/leftButton"));
  ASSERT_TRUE(Tap(kSettings + "musicVolumeBtn/leftButton"));
  EXPECT_EQ(Text(kSettings + "musicVolumeBtn/text"), "Music: 6");
  // The fallback of -1 is no possible volume, so a key that was never written fails the check. The
  // tolerance is there because repeated steps of 0.1 are not exact in binary floating point.
  EXPECT_NEAR(engine.prefs().GetFloat("AudioSettings_VolumeMusic", -1), 0.6f, 1e-5);
  EXPECT_NEAR(main->currentMusicVolume(), 0.6f, 1e-5);
  ASSERT_TRUE(Tap(kSettings + "SfcVolumeElementBtn/rightButton"));
  EXPECT_EQ(Text(kSettings + "SfcVolumeElementBtn/text"), "Effects: 8");
  EXPECT_NEAR(engine.prefs().GetFloat("AudioSettings_VolumeSFX", -1), 0.8f, 1e-5);
  EXPECT_EQ(Text(kSettings + "musicVolumeBtn/text"), "Music: 6");  // the other group is untouched
}

TEST_F(SettingsPageTest, TheLanguageSelectorRewritesEveryTextAndIsStored) {
  EXPECT_EQ(Text(kSettings + "languagesElemntBtn/text"), "Language: English");
  EXPECT_EQ(Text(kSettings + "title"), "Settings");
  // Two languages are stored as numbers, it as 0 and en as 1, so a step to the right from the last
  // one comes round to 0.
  ASSERT_TRUE(Tap(kSettings + "languagesElemntBtn/rightButton"));  // en wraps to it
  EXPECT_EQ(engine.prefs().GetInt("language", -1), 0);
  EXPECT_EQ(MainManager::CurrentLanguage(), LanguageT::it);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "LaNguage change!"));
  EXPECT_EQ(Text(kSettings + "languagesElemntBtn/text"), "Lingua: Italiano");
  EXPECT_EQ(Text(kSettings + "musicVolumeBtn/text"), "Musica: 8");
  EXPECT_EQ(Text(kSettings + "SfcVolumeElementBtn/text"), "Effetti: 7");
  EXPECT_EQ(Text(kSettings + "title"), "Impostazioni");
  // The viewer's copy of the page is rewritten as well, although the change was made on the phone
  // canvas.
  EXPECT_EQ(Text("Canvas_VR/Page_Settings/title"), "Impostazioni");
  EXPECT_EQ(Text(kSettings + "deleteVideoElementBtn/btnDeleteVideo"), "Elimina i video");
  // The other pages follow too.
  EXPECT_EQ(Text("Canvas_MO/Page_DaeSelector/title"), "Scegli il DAE");

  // The steppers were bound anew: a step still applies, in the new language.
  ASSERT_TRUE(Tap(kSettings + "musicVolumeBtn/rightButton"));
  // Exactly 9 matters: had the old binding survived beside the new one, a single tap would have
  // stepped twice and shown 10.
  EXPECT_EQ(Text(kSettings + "musicVolumeBtn/text"), "Musica: 9");
  ASSERT_TRUE(Tap(kSettings + "languagesElemntBtn/leftButton"));  // it wraps to en
  EXPECT_EQ(engine.prefs().GetInt("language", -1), 1);
  EXPECT_EQ(Text(kSettings + "languagesElemntBtn/text"), "Language: English");
}

TEST_F(SettingsPageTest, TheGyroscopeToggleStartsStoredAndStoresEachChange) {
  EXPECT_TRUE(ToggleOn());  // absent means on
  EXPECT_TRUE(Active(kSettings + "gyroElementToggle/checkBox/checkmark"));
  ASSERT_TRUE(PressToggle());
  // The first press must write 0, because the absent preference already counts as on.
  EXPECT_EQ(engine.prefs().GetInt("Gyro", -1), 0);
  EXPECT_FALSE(main->CurrIsGyro());
  EXPECT_FALSE(Active(kSettings + "gyroElementToggle/checkBox/checkmark"));
  ASSERT_TRUE(PressToggle());
  EXPECT_EQ(engine.prefs().GetInt("Gyro", -1), 1);
  EXPECT_FALSE(LoggedError());

  // Changed in the viewer, both check boxes show it.
  main->currentDevice = DeviceT::Cardboard;
  // The page is opened again after the device change, so that it is shown for the viewer before
  // its gaze target is clicked.
  flow->SwitchPage(PageT::Settings);
  const std::string viewer = "Canvas_VR/Page_Settings/gyroElementToggle";
  ASSERT_TRUE(At(viewer)->GetComponent<eng::GazeTarget>()->RaiseClick());
  EXPECT_EQ(engine.prefs().GetInt("Gyro", -1), 0);
  EXPECT_FALSE(At(viewer)->GetComponent<eng::UiToggle>()->isOn());
  EXPECT_FALSE(ShownSelf(viewer + "/checkBox/checkmark"));
  // ToggleOn() reads the phone's toggle, which was not touched here and must still follow the
  // viewer's.
  EXPECT_FALSE(ToggleOn());
  EXPECT_FALSE(ShownSelf(kSettings + "gyroElementToggle/checkBox/checkmark"));
}

TEST_F(SettingsPageTest, DeletingAsksFirstThenEveryModelShowsNotStored) {
  // The two sets differ in scenario, model and language, so a deletion limited to the current
  // selection would leave one behind.
  Store({ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en});
  Store({ScenarioT::Pediatrico, DaeT::Philips, LanguageT::it});
  ASSERT_TRUE(Tap(kSettings + "deleteVideoElementBtn"));
  // Opening the question must not delete anything yet; the files go only after the first button.
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);
  EXPECT_TRUE(fs::exists(Stored("ExtraOspedaliero_Zoll_en.mp4")));

  // Declining only returns to the settings.
  ASSERT_TRUE(Tap(kDouble + "secondButton"));
  EXPECT_EQ(flow->currentPage(), PageT::Settings);
  EXPECT_TRUE(fs::exists(Stored("ExtraOspedaliero_Zoll_en.mp4")));

  ASSERT_TRUE(Tap(kSettings + "deleteVideoElementBtn"));
  ASSERT_TRUE(Tap(kDouble + "firstButton"));
  EXPECT_EQ(flow->currentPage(), PageT::Settings);
  for (const char* name : {"ExtraOspedaliero_Zoll_en.mp4", "ExtraOspedaliero_Zoll_en_bookmarks.txt",
                           "ExtraOspedaliero_Zoll_en_poi.txt", "Pediatrico_Philips_it.mp4"})
    EXPECT_FALSE(fs::exists(Stored(name))) << name;

  // A fresh visit to the selection pages makes the icons look at the disk again.
  flow->SwitchPage(PageT::SceneSelector);
  ChooseScenario();
  for (const char* model : {"daeZollBtn", "daePhysioBtn", "daePhilipsBtn"}) EXPECT_EQ(ModelIcon(model), "notStored");

  // With nothing stored the deletion completes quietly.
  flow->SwitchPage(PageT::Settings);
  ASSERT_TRUE(Tap(kSettings + "deleteVideoElementBtn"));
  ASSERT_TRUE(Tap(kDouble + "firstButton"));
  EXPECT_FALSE(LoggedError());
}

TEST_F(SettingsPageTest, CreditsAndDisclaimerOpenScrolledToTheTop) {
  for (auto [button, page, path] :
       {std::tuple{"creditsElementBtn", PageT::Credits, "Canvas_MO/Page_Credits/scrollRect"},
        std::tuple{"disclaimerElementBtn", PageT::Disclaimer, "Canvas_MO/Page_Disclaimer/scrollRect"}}) {
    // Names the button in failure messages, since both pages run through the same lines.
    SCOPED_TRACE(button);
    auto* view = At(path)->GetComponent<eng::ScrollView>();
    ASSERT_TRUE(Tap(kSettings + button));
    EXPECT_EQ(flow->currentPage(), page);
    EXPECT_TRUE(Active(path));
    // 1 is the top and 0 the bottom. Without this move the position would already be 1 on
    // reopening and the check below would prove nothing.
    view->verticalNormalizedPosition = 0.2f;  // the user scrolled down
    flow->SwitchPage(PageT::Settings);
    ASSERT_TRUE(Tap(kSettings + button));
    EXPECT_EQ(view->verticalNormalizedPosition, 1.0f);
    flow->SwitchPage(PageT::Settings);
  }
  EXPECT_EQ(Text("Canvas_MO/Page_Credits/title"), "Credits");
  EXPECT_EQ(Text("Canvas_MO/Page_Disclaimer/title"), "Disclaimer");
  auto* credits = dynamic_cast<Page_Credits*>(Manager_Flow_Base::PageI(PageT::Credits));
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->BackPage(), PageT::Settings);
  EXPECT_THROW(credits->SwitchMode(), NotImplementedError);
  EXPECT_THROW(settings->SwitchMode(), NotImplementedError);
}

TEST_F(SettingsPageTest, TheCreditsScrollByWheelAndDragAndReopenAtTheTop) {
  device().screenWidth = 540;
  device().screenHeight = 960;
  if (!mobileRoot->GetComponent<eng::Canvas>()) mobileRoot->AddComponent<eng::Canvas>();  // a screen canvas
  auto* credits = dynamic_cast<Page_Credits*>(Manager_Flow_Base::PageI(PageT::Credits));
  ASSERT_NE(credits, nullptr);
  // Eighty lines make the text taller than the view; a text that fits would leave nothing to
  // scroll.
  std::string lines;
  for (int k = 0; k < 80; ++k) lines += "A line of the credits\n";
  credits->description.SetUpText("P_CREDITS_TEXT", lines);
  ASSERT_TRUE(Tap(kSettings + "creditsElementBtn"));
  auto* view = At("Canvas_MO/Page_Credits/scrollRect")->GetComponent<eng::ScrollView>();

  // Pixels in the middle of the window lie inside the view.
  eng::PointerTracker pointer;
  // The wheel call carries no position of its own, so the pointer has to be placed over the view
  // beforehand.
  eng::Input::SetPointerPosition({270, 480});
  pointer.Wheel(engine, -2);
  const float afterWheel = view->verticalNormalizedPosition;
  EXPECT_LT(afterWheel, 1.0f);
  // A drag from y 600 to y 300 in two moves must carry the text further down from where the wheel
  // left it.
  pointer.Down(engine, 270, 600);
  pointer.Move(engine, 270, 500);
  pointer.Move(engine, 270, 300);
  pointer.Up(engine, 270, 300);
  EXPECT_LT(view->verticalNormalizedPosition, afterWheel);

  flow->SwitchPage(PageT::Settings);
  ASSERT_TRUE(Tap(kSettings + "creditsElementBtn"));
  EXPECT_EQ(view->verticalNormalizedPosition, 1.0f);
  // The pointer state is static and outlives the fixture, so it is cleared for the tests that
  // follow.
  eng::Input::Reset();
}

TEST_F(SettingsPageTest, InTheViewerTheCreditsTurnAPageByGazeAndReopenAtTheTop) {
  if (!vrRoot->GetComponent<eng::Canvas>()) {
    auto* world = vrRoot->AddComponent<eng::Canvas>();
    world->mode = eng::Canvas::Mode::World;
    world->referenceSize = {1600, 900};
  }
  auto* credits = dynamic_cast<Page_Credits*>(Manager_Flow_Base::PageI(PageT::Credits));
  ASSERT_NE(credits, nullptr);
  std::string lines;
  for (int k = 0; k < 80; ++k) lines += "A line of the credits\n";
  credits->description.SetUpText("P_CREDITS_TEXT", lines);
  main->currentDevice = DeviceT::Cardboard;
  flow->SwitchPage(PageT::Credits);
  auto* view = At("Canvas_VR/Page_Credits/scrollRect")->GetComponent<eng::ScrollView>();
  auto click = [&](const char* button) {
    return At(std::string("Canvas_VR/Page_Credits/") + button)->GetComponent<eng::GazeTarget>()->RaiseClick();
  };
  ASSERT_EQ(view->verticalNormalizedPosition, 1.0f);
  // A page up at the top is accepted but must stop at 1, not run past it.
  ASSERT_TRUE(click("scrollUp"));  // already at the top
  EXPECT_EQ(view->verticalNormalizedPosition, 1.0f);
  ASSERT_TRUE(click("scrollDown"));
  const float onePage = view->verticalNormalizedPosition;
  EXPECT_LT(onePage, 1.0f);
  ASSERT_TRUE(click("scrollDown"));
  EXPECT_LT(view->verticalNormalizedPosition, onePage);
  ASSERT_TRUE(click("scrollUp"));
  // Down and up must be steps of equal size. This works only while the second step down was a full
  // page: one cut short at the bottom would come back above onePage. The comparison allows for
  // float rounding because the value is computed, not assigned.
  EXPECT_FLOAT_EQ(view->verticalNormalizedPosition, onePage);

  flow->SwitchPage(PageT::Settings);
  flow->SwitchPage(PageT::Credits);
  EXPECT_EQ(view->verticalNormalizedPosition, 1.0f);
}

}  // namespace
}  // namespace aed::pagetest
