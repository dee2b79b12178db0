// Covers src/pages/page_device.cpp, src/app/scenes/device_page.cpp.
#include "base/not_implemented.h"
#include "pages_fixture.h"

namespace aed::pagetest {
namespace {

// Ends in a slash so that a child's name can be appended directly.
const std::string kDevice = "Canvas_MO/Page_Device/";

// The device page reached from a stored model, with an experience scene to load.
class DevicePageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    // A failed assertion in the base SetUp returns from that function alone. Without this check
    // the steps below would run on null pages.
    if (HasFatalFailure()) return;
    // An almost empty scene stands for the experience; its name is what InExperience compares.
    engine.scenes().Register("_2_MainScene", [](eng::Engine& e) { e.CreateObject("ExperienceScene"); });
    // With the files already in place, the tap on the Zoll button leads straight to the device
    // page instead of starting a download.
    Store({ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en});
    ChooseScenario();
    ASSERT_TRUE(Tap("Canvas_MO/Page_DaeSelector/daeZollBtn"));
    ASSERT_EQ(flow->currentPage(), PageT::Device);
    log.Clear();
  }
  bool InExperience() { return engine.scenes().CurrentName() == "_2_MainScene"; }
  // Frames of 1/60 s until `seconds` have passed.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(DevicePageTest, ShowsItsCaptionsOnBothCanvasesWithTheBars) {
  EXPECT_EQ(Text(kDevice + "title"), "How do you watch?");
  EXPECT_EQ(Text(kDevice + "mobileBtn/btnMobile"), "On the phone");
  EXPECT_EQ(Text(kDevice + "vrBtn/btnVR"), "With a viewer");
  EXPECT_EQ(Text("Canvas_VR/Page_Device/vrBtn/btnVR"), "With a viewer");
  EXPECT_EQ(Text("Canvas_VR/Page_Device/mobileBtn/btnMobile"), "On the phone");
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar"));
  EXPECT_EQ(devicePage->BackPage(), PageT::DaeSelector);
  // The page takes no part in mode switching by itself and reports a call by throwing.
  EXPECT_THROW(devicePage->SwitchMode(), NotImplementedError);

  // A language switch reaches the registered captions.
  main->SetCurrentLanguages(LanguageT::it);
  EXPECT_EQ(Text(kDevice + "mobileBtn/btnMobile"), "P_DEVICE_SMARTPHONE");  // not in the Italian test catalogue
}

// The device is set at the tap and the scene follows after a pause. The checks bracket it: not
// loaded after 9 frames, loaded after 15.
TEST_F(DevicePageTest, ThePhoneLoadsTheExperienceInPhoneModeAfterThePause) {
  ASSERT_TRUE(Tap(kDevice + "mobileBtn"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Switched! device to>: SmartPhone"));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  Wait(0.15);
  EXPECT_FALSE(InExperience());
  Wait(0.1);
  EXPECT_TRUE(InExperience());
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  EXPECT_EQ(engine.Find("Canvas_MO"), nullptr);  // the menu is gone
}

TEST_F(DevicePageTest, ThePhoneChosenInViewerModeLeavesTheViewerFirst) {
  main->SwitchDevice(DeviceT::Cardboard);
  // The viewer is not on until a frame has passed, so the assertion would fail straight after the
  // switch.
  Frames(1);  // the viewer's loader initialises
  ASSERT_TRUE(viewer->_isVrModeEnabled());
  // Called directly, because in viewer mode the phone canvas with its button is hidden.
  devicePage->ChooseMobile();
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  Wait(0.25);
  EXPECT_TRUE(InExperience());
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
}

// The mode changes at the tap, before the scene load, so the page is seen on the world canvas for
// a moment and the new scene starts in viewer mode.
TEST_F(DevicePageTest, TheViewerWithAGyroscopeSwitchesBeforeTheLoad) {
  device().hasGyroscope = true;
  ASSERT_TRUE(Tap(kDevice + "vrBtn"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Switched! device to>: CardbBoard"));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
  // Three frames are 0.05 s: enough for the canvas swap and the opening again, yet well inside the
  // pause before the load.
  Frames(3);
  EXPECT_TRUE(viewer->_isVrModeEnabled());
  // The page re-opens on the world canvas while the pause runs.
  EXPECT_TRUE(Active("Canvas_VR/Page_Device"));
  EXPECT_FALSE(Active("Canvas_MO"));
  EXPECT_FALSE(InExperience());
  Wait(0.2);
  EXPECT_TRUE(InExperience());
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
}

// Without the sensor the choice is refused: an error pop-up appears, and neither the mode nor the
// scene changes. The phone button has to keep working afterwards.
TEST_F(DevicePageTest, TheViewerWithoutAGyroscopeKeepsTheModeAndTheScene) {
  device().hasGyroscope = false;
  ASSERT_TRUE(Tap(kDevice + "vrBtn"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "GIROSCOPIO NON TROVATO!force switch to mobile scene "));
  EXPECT_FALSE(log.Contains("Switched! device to>: "));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton"));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton/panel/titleNormalBox"));
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox/text"), "No gyroscope");
  // rfind with position 0 tests for a prefix, so whatever the pop-up adds after the catalogue text
  // does not matter.
  EXPECT_EQ(Text("Canvas_MO/Page_PopUpOneButton/panel/description").rfind("Choose the phone.", 0), 0u);
  auto* popup = dynamic_cast<IPage*>(Manager_Flow_Base::PageI(PageT::Popup_OneButton));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->BackPage(), PageT::Device);
  // Much longer than the 0.25 s in which a load would have happened, so a delayed one would be
  // caught too.
  Wait(1);
  EXPECT_FALSE(InExperience());
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  // The pop-up lies over the page without becoming the current one.
  EXPECT_EQ(flow->currentPage(), PageT::Device);

  // OK leaves the trainee on the device page, where the phone still works.
  ASSERT_TRUE(Tap("Canvas_MO/Page_PopUpOneButton/okButton"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpOneButton"));
  EXPECT_TRUE(Active(kDevice + "mobileBtn"));
  ASSERT_TRUE(Tap(kDevice + "mobileBtn"));
  Wait(0.25);
  EXPECT_TRUE(InExperience());
}

}  // namespace
}  // namespace aed::pagetest
