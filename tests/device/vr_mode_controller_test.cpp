// Covers src/device/vr_mode_controller.cpp.
// The stereo viewer mode on the headless XR session: entering and leaving it,
// its failure, the camera following the head, and the close mark's way out of
// a running experience.
#include "device/vr_mode_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/gaze_target.h"
#include "engine/log.h"
#include "engine/xr_session.h"
#include "experience/experience_fixture.h"
#include "flow/page_popup_double_button.h"

namespace aed {
namespace {

// The texts the controller logs, in the order they came.
std::vector<std::string> XrLines(const eng::LogCapture& log) {
  // Keeps the entries whose text contains XR, matched by case, and puts the level prefix in front,
  // so one comparison checks wording, level and order together.
  std::vector<std::string> lines;
  for (const eng::LogEntry& e : log.Entries())
    if (e.text.find("XR") != std::string::npos) lines.push_back(eng::LogLevelPrefix(e.level) + e.text);
  return lines;
}

// Runs the controller on a bare engine, without scenes. The camera is a plain object tagged
// MainCamera that gets no Camera component, since the tests read just its rotation. The log is
// declared before the engine, so it exists before the engine is built and is destroyed after it.
class VrModeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto session = std::make_unique<eng::HeadlessXrSession>();
    // Taken before the move, which leaves the unique_ptr empty; from then on the engine owns the
    // session and this pointer is borrowed.
    xr = session.get();
    engine.Install(std::move(session));
    camera = engine.CreateObject("VrCamera");
    camera->tag = "MainCamera";
    controller = engine.CreateObject("MainManager")->AddComponent<VrModeController>();
  }
  void Tick(int frames = 1) {
    for (int k = 0; k < frames; ++k) engine.Tick(0.02);
  }
  // An unchecked cast: it holds only as long as the engine's device is the headless one.
  eng::HeadlessDevice& device() { return static_cast<eng::HeadlessDevice&>(engine.device()); }

  eng::LogCapture log;
  eng::Engine engine;
  eng::HeadlessXrSession* xr = nullptr;
  eng::Object* camera = nullptr;
  VrModeController* controller = nullptr;
};

TEST_F(VrModeControllerTest, EnteringStartsTheViewerOnceTheLoaderIsReadyAndLeavingStopsIt) {
  // Starts from a dim screen, so that the 1 read after the first frame shows a real change.
  device().SetBrightness(0.3f);
  Tick();  // before the first frame: the screen stays on at full brightness
  EXPECT_TRUE(device().NeverSleep());
  EXPECT_EQ(device().Brightness(), 1);

  xr->SetNewDeviceParams();
  xr->SetHeadRotation(eng::Quat::Euler(0, 40, 0));
  controller->EnterVR();
  EXPECT_FALSE(xr->HasNewDeviceParams());  // the new viewer profile is reloaded at once
  // EnterVR only begins the initialisation; the flag turns on in a later frame, here during the
  // next Tick.
  EXPECT_FALSE(controller->_isVrModeEnabled());
  Tick();
  EXPECT_TRUE(controller->_isVrModeEnabled());
  EXPECT_TRUE(xr->SubsystemsRunning());
  EXPECT_EQ(XrLines(log), (std::vector<std::string>{"INFO: Initializing XR...", "INFO: XR initialized.",
                                                    "INFO: Starting XR...", "INFO: XR started."}));
  // Recentred on entering: the head's direction then is straight ahead.
  EXPECT_NEAR((xr->HeadRotation() * eng::Vec3{0, 0, 1}).z, 1, 1e-5);
  // The frame that started the viewer may already have counted, so the three frames are measured
  // from this value and not from zero.
  const int updates = xr->screenParamUpdates();
  Tick(3);
  EXPECT_EQ(xr->screenParamUpdates(), updates + 3);  // once a frame while the viewer runs

  // Drops the lines of entering, so that the comparison below sees just those of leaving.
  log.Clear();
  controller->ExitVR();
  // Leaving is complete when the call returns: no Tick stands between ExitVR and these checks.
  EXPECT_FALSE(controller->_isVrModeEnabled());
  EXPECT_FALSE(xr->SubsystemsRunning());
  EXPECT_EQ(XrLines(log), (std::vector<std::string>{"INFO: Stopping XR...", "INFO: XR stopped.",
                                                    "INFO: Deinitializing XR...", "INFO: XR deinitialized."}));
  Tick(3);
  EXPECT_EQ(xr->screenParamUpdates(), updates + 3);

  controller->EnterVR();  // entering again runs the initialisation again
  Tick();
  EXPECT_EQ(xr->initializations(), 2);
  EXPECT_TRUE(controller->_isVrModeEnabled());
}

TEST_F(VrModeControllerTest, AFailedInitialisationLeavesTheModeOffAndTheCloseMarkUnwatched) {
  xr->initializationSucceeds = false;
  controller->EnterVR();
  Tick(2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Initializing XR Failed."));
  EXPECT_FALSE(log.Contains("XR initialized."));
  EXPECT_FALSE(log.Contains("Starting XR..."));
  EXPECT_FALSE(controller->_isVrModeEnabled());
  EXPECT_FALSE(xr->SubsystemsRunning());
  // With the viewer never started, neither the frames nor a press of the close mark may touch the
  // session, so the update count stays at 0.
  xr->PressCloseButton();
  Tick(2);
  EXPECT_EQ(xr->screenParamUpdates(), 0);
}

TEST_F(VrModeControllerTest, LeavingWhileTheLoaderInitialisesKeepsTheViewerOff) {
  controller->EnterVR();
  // No Tick has passed since EnterVR, so the initialisation is still pending. The three frames
  // below give it time to finish, and it must not switch the viewer on after the mode was left.
  controller->ExitVR();
  Tick(3);
  EXPECT_FALSE(controller->_isVrModeEnabled());
  EXPECT_FALSE(xr->SubsystemsRunning());
  EXPECT_FALSE(log.Contains("XR started."));
}

TEST_F(VrModeControllerTest, WithoutXrSettingsLeavingDoesNothing) {
  xr->hasSettings = false;
  controller->ExitVR();
  EXPECT_TRUE(XrLines(log).empty());
}

TEST_F(VrModeControllerTest, TheCameraTurnsWithTheHeadOnlyWhileTheViewerRuns) {
  // A rotation of 10 degrees that differs from both the identity and the head's, so that restoring
  // it can be told from resetting it.
  const eng::Quat own = eng::Quat::Euler(0, 10, 0);
  camera->transform().localRotation = own;
  xr->SetHeadRotation(eng::Quat::Euler(0, 0, 0));
  controller->EnterVR();
  Tick(2);
  // Turned only after entering, because entering recentres the head and would take an earlier turn
  // as straight ahead.
  xr->SetHeadRotation(eng::Quat::Euler(-20, 30, 0));
  Tick();
  const eng::Quat turned = camera->transform().localRotation;
  const eng::Quat head = xr->HeadRotation();
  EXPECT_NEAR(turned.x, head.x, 1e-6);
  EXPECT_NEAR(turned.y, head.y, 1e-6);
  EXPECT_NEAR(turned.w, head.w, 1e-6);
  // Makes sure that the head really is turned, so the comparison cannot pass on two identities: y
  // is sin(15) * cos(10), about 0.255.
  EXPECT_GT(head.y, 0.2f);

  controller->ExitVR();
  Tick();
  EXPECT_EQ(camera->transform().localRotation.y, own.y);  // its own rotation back for the phone
  EXPECT_EQ(camera->transform().localRotation.w, own.w);
}

// The close mark in the viewer's experience, on the real scenes.
class ViewerExitTest : public exptest::ExperienceTest {
 protected:
  void SetUp() override {
    ExperienceTest::SetUp();
    StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,1.5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "", 10);
    Launch();
    xr = static_cast<eng::HeadlessXrSession*>(&engine.xr());
    viewer = main->GetComponent<VrModeController>();
    ASSERT_NE(viewer, nullptr);
    Load(DeviceT::Cardboard);
    // Through the set-up pop-ups on the phone to the start in the viewer.
    ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
    PressOk();
    PressOk();
    ASSERT_TRUE(RunUntil([&] { return PopUpShown("Canvas_VR"); }, 1));
    PressOk();
    ASSERT_TRUE(RunUntil([&] { return QuestionOpen() && Active("Canvas_VR/Page_Question"); }, 4));
    ASSERT_TRUE(viewer->_isVrModeEnabled());
    Run(2);
  }
  Page_PopUpDoubleButton* PopUp() const {
    return dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleButton));
  }
  // Presses the close mark and waits for the exit pop-up.
  void Close() {
    xr->PressCloseButton();
    Tick();
    EXPECT_FALSE(viewer->_isVrModeEnabled());
    EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
    EXPECT_TRUE(flow->isFlowPaused);
    EXPECT_FALSE(Active("Canvas_VR"));
    Run(0.7);
    EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
    Run(0.2);
    ASSERT_TRUE(Active("Canvas_MO/Page_PopUpDoubleButton"));
    EXPECT_EQ(Label("Canvas_MO/Page_PopUpDoubleButton/panel/titleBox/title"), "Back to the menu?");
  }

  eng::HeadlessXrSession* xr = nullptr;
  VrModeController* viewer = nullptr;
};

TEST_F(ViewerExitTest, DuringAQuestionTheTimerHoldsAndStayingResumesItInTheViewerWithTheVideoPaused) {
  Close();
  EXPECT_TRUE(Question()->pause);
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer));
  const float held = Question()->time;
  Run(20);  // longer than the answer time
  EXPECT_EQ(Question()->time, held);
  EXPECT_TRUE(flow->isInQuest());
  EXPECT_FALSE(Playing());
  const int initialisations = xr->initializations();

  PopUp()->OnClickSecond();  // stay
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
  EXPECT_FALSE(flow->isFlowPaused);
  EXPECT_FALSE(Question()->pause);
  EXPECT_TRUE(SoundPlaying(SoundNameT::QuestionTimer));
  Tick(3);
  EXPECT_EQ(xr->initializations(), initialisations + 1);  // the viewer entered again
  EXPECT_TRUE(viewer->_isVrModeEnabled());
  EXPECT_EQ(flow->currentPage(), PageT::Question);
  EXPECT_TRUE(Active("Canvas_VR/Page_Question"));
  EXPECT_EQ(engine.Find("Canvas_VR/Page_Question")->GetComponent<eng::UiGroup>()->alpha, 1);  // shown again
  EXPECT_FALSE(Active("Canvas_MO"));
  EXPECT_NE(Question()->time, held);
  EXPECT_FALSE(Playing());  // the answer resumes the video, not the pop-up

  Question()->ChooseFirstAnswer();
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 3));
  EXPECT_EQ(flow->correctAnswer, 1);
}

// The close mark while the answer flashes: the pop-up stays until it is
// answered, and staying takes the flash and its feedback on in the viewer.
TEST_F(ViewerExitTest, DuringTheAnswerFlashThePopUpStaysAndStayingGoesOnInTheViewer) {
  Question()->ChooseFirstAnswer();
  Run(0.1);
  Close();
  Run(3);  // longer than the flash and its feedback
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_EQ(flow->currentBookmark, 0);
  EXPECT_FALSE(Playing());

  PopUp()->OnClickSecond();  // stay
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 3));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
  EXPECT_TRUE(viewer->_isVrModeEnabled());
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  EXPECT_EQ(flow->correctAnswer, 1);
  EXPECT_FALSE(Active("Canvas_MO"));
}

// The close mark over the viewer's own "Back to the menu?": one question,
// the time held under it, and "no" goes back to the question.
TEST_F(ViewerExitTest, OverTheMenuPopUpThereIsOneQuestionAndNoResumesTheRun) {
  eng::Object* menu = engine.Find("Canvas_VR/C_BottomBar/goMenu");
  ASSERT_TRUE(menu && menu->activeInHierarchy());
  ASSERT_TRUE(eng::GazeTargetFor(*menu)->RaiseClick());
  Tick();
  ASSERT_TRUE(Active("Canvas_VR/Page_PopUpDoubleButton"));
  const float held = Question()->time;
  Close();
  Run(20);  // longer than the answer time
  EXPECT_EQ(Question()->time, held);
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);

  PopUp()->OnClickSecond();  // stay
  Tick(3);
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
  EXPECT_EQ(flow->currentPage(), PageT::Question);
  EXPECT_TRUE(Active("Canvas_VR/Page_Question"));
  EXPECT_FALSE(Active("Canvas_VR/Page_PopUpDoubleButton"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_FALSE(flow->isFlowPaused);
  Run(1);
  EXPECT_NE(Question()->time, held);
  EXPECT_EQ(flow->currentPage(), PageT::Question);
}

// A finished run loses nothing: the close mark takes the end page to the phone.
TEST_F(ViewerExitTest, OnTheEndPageTheCloseMarkReturnsToThePhoneWithoutAWarning) {
  Question()->ChooseFirstAnswer();
  ASSERT_TRUE(RunUntil([&] { return flow->currentPage() == PageT::EndGame; }, 12));
  Tick(3);
  xr->PressCloseButton();
  Run(1.5);
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_TRUE(Active("Canvas_MO/Page_Endagame/goHomeBtn"));
  EXPECT_EQ(flow->currentPage(), PageT::EndGame);
  EXPECT_EQ(SceneName(), ToString(SceneT::_2_MainScene));
}

TEST_F(ViewerExitTest, LeavingLoadsTheMenuInPhoneMode) {
  Close();
  PopUp()->OnClickFirst();
  Tick(2);
  EXPECT_EQ(SceneName(), ToString(SceneT::_1_Menu));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  // The controller is still read after the scene change, so the object that holds it has to
  // outlive the scene.
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer));
}

TEST_F(ViewerExitTest, OnTheMenuTheCloseMarkReturnsToThePhone) {
  Close();
  PopUp()->OnClickFirst();
  Tick(2);
  main->SwitchDevice(DeviceT::Cardboard);
  ASSERT_TRUE(RunUntil([&] { return viewer->_isVrModeEnabled() && Active("Canvas_VR/Page_SceneSelector"); }, 1));
  xr->PressCloseButton();
  Tick(3);
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  EXPECT_TRUE(Active("Canvas_MO/Page_SceneSelector"));
  EXPECT_EQ(SceneName(), ToString(SceneT::_1_Menu));
}

// The viewer that will not start: the trainee is told on the phone screen,
// where the run goes on.
TEST_F(ViewerExitTest, AViewerThatWillNotStartAgainIsToldOnThePhoneWhereTheQuestionGoesOn) {
  Close();
  xr->initializationSucceeds = false;
  PopUp()->OnClickSecond();  // stay in the viewer, which now fails
  Tick(3);
  EXPECT_FALSE(viewer->_isVrModeEnabled());
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(Active("Canvas_VR"));
  ASSERT_TRUE(PopUpShown());
  EXPECT_EQ(Label("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox/text"), "Viewer not available");
  EXPECT_TRUE(flow->isFlowPaused);  // the question waits for the notice to be read
  const float held = Question()->time;
  Run(2);
  EXPECT_EQ(Question()->time, held);
  PressOk();
  Tick();
  EXPECT_FALSE(flow->isFlowPaused);
  EXPECT_TRUE(Active("Canvas_MO/Page_Question"));
  Run(1);
  EXPECT_GT(Question()->time, held);
}

class ViewerRefusedTest : public exptest::ExperienceTest {};

TEST_F(ViewerRefusedTest, AtTheStartTheNoticeReplacesTheStartPopUpAndItsOkStartsTheRunOnThePhone) {
  StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,1.5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "", 10);
  Launch();
  Load(DeviceT::Cardboard);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
  static_cast<eng::HeadlessXrSession*>(&engine.xr())->initializationSucceeds = false;
  PressOk();
  PressOk();  // the set-up read, the viewer is asked for
  Run(0.5);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Initializing XR Failed."));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
  EXPECT_FALSE(Active("Canvas_VR"));
  ASSERT_TRUE(PopUpShown());
  EXPECT_EQ(Label("Canvas_MO/Page_PopUpOneButton/panel/titleErrorBox/text"), "Viewer not available");
  EXPECT_FALSE(Playing());
  PressOk();
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 2));
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  EXPECT_TRUE(Active("Canvas_MO/Page_Question"));
  EXPECT_FALSE(PopUpShown("Canvas_VR"));
}

}  // namespace
}  // namespace aed
