// Covers src/experience/experience_flow.cpp, src/device/vr_mode_controller.cpp, src/engine/gaze_caster.cpp.
// The experience in the viewer on the real scene: the set-up pop-ups on the
// phone, the start pop-up and the answers on the world canvas chosen by
// resting the gaze, and the arrows towards the question following the head.
#include <gtest/gtest.h>

#include "engine/gaze_caster.h"
#include "engine/gaze_reticle.h"
#include "engine/xr_session.h"
#include "experience_fixture.h"

namespace aed::exptest {
namespace {

constexpr const char* kQuestion = "SAFETY,2,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n";
constexpr const char* kArrows = "VideoPlayer/VrCamera/ViewerArrows/";

class ViewerRunTest : public ExperienceTest {
 protected:
  // The gaze goes where the test puts it, in every scene, as the driver's does.
  void Rest(const std::string& path) {
    if (!gaze) {
      eng::Object* o = engine.CreateObject("ScriptedGaze");
      engine.DontDestroyOnLoad(o);
      gaze = o->AddComponent<eng::ScriptedGaze>();
    }
    if (auto* caster = engine.FindComponent<eng::GazeCaster>()) caster->Follow(gaze);
    gaze->RestOn(path.empty() ? nullptr : engine.Find(path));
  }
  bool Tap(const std::string& path) {
    eng::Object* o = engine.Find(path);
    auto* button = o ? o->GetComponent<eng::UiButton>() : nullptr;
    return button && button->Press();
  }
  // The head's direction, by the headless session and on the camera itself
  // (degrees; yaw to the right, pitch downwards).
  void TurnHead(float yaw, float pitchDown) {
    const eng::Quat q = eng::Quat::Euler(pitchDown, yaw, 0);
    if (auto* xr = dynamic_cast<eng::HeadlessXrSession*>(&engine.xr())) xr->SetHeadRotation(q);
    if (eng::Object* camera = engine.Find("VideoPlayer/VrCamera")) camera->transform().localRotation = q;
    Tick();
  }
  // The arrow shown ("" for none, "several" for more than one).
  std::string Arrow() const {
    std::string shown;
    for (const char* name : {"arrow_Right", "arrow_Left", "arrowTop", "arrowBottom"})
      if (Active(std::string(kArrows) + name)) shown = shown.empty() ? name : "several";
    return shown;
  }
  // Which set-up picture the phone's pop-up shows.
  std::string Picture() const {
    const bool still = Active("Canvas_MO/Page_PopUpOneButton/panel/vrIcon");
    const bool moving = Active("Canvas_MO/Page_PopUpOneButton/panel/vrIconGif");
    return still && moving ? "both" : still ? "vrIcon" : moving ? "vrIconGif" : "";
  }
  // Through the set-up pop-ups on the phone, to the start pop-up in the viewer.
  void ToTheStart() {
    Launch();
    Load(DeviceT::Cardboard);
    for (const char* picture : {"vrIcon", "vrIconGif"}) {
      ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1)) << picture;
      EXPECT_EQ(Picture(), picture);
      ASSERT_TRUE(Tap("Canvas_MO/Page_PopUpOneButton/okButton"));
      Tick();
    }
    ASSERT_TRUE(RunUntil([&] { return PopUpShown("Canvas_VR"); }, 1));
    ASSERT_EQ(MainManager::CurrentDevice(), DeviceT::Cardboard);
  }
  float Wait() const { return eng::GazeReticle::Find(engine)->waitTime; }

  eng::ScriptedGaze* gaze = nullptr;
};

TEST_F(ViewerRunTest, TheStartAndAnAnswerAreChosenByRestingTheGazeUntilTheReticleClicks) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kQuestion, "", 10);
  ToTheStart();
  ASSERT_NE(eng::GazeReticle::Find(engine), nullptr);
  EXPECT_FLOAT_EQ(Wait(), Config(false).reticleWaitTime);
  Rest("Canvas_VR/Page_PopUpOneButton/okButton");
  Run(Wait() - 0.3);
  EXPECT_FALSE(Playing());
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 0.6));
  EXPECT_FALSE(PopUpShown("Canvas_VR"));
  Rest("");

  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  EXPECT_TRUE(Active("Canvas_VR/Page_Question/firstAnswerButton"));
  Rest("Canvas_VR/Page_Question/firstAnswerButton");
  Run(Wait() - 0.3);
  EXPECT_TRUE(Question()->IsTimerGo);
  ASSERT_TRUE(RunUntil([&] { return !Question()->IsTimerGo; }, 0.6));
  // The right answer, counted once, and the video goes on.
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 2));
  EXPECT_EQ(flow->correctAnswer, 1);
}

TEST_F(ViewerRunTest, TheSetUpPopUpsShowTheViewerThenThePhoneGoingIntoIt) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kQuestion, "", 10);
  Launch();
  Load(DeviceT::Cardboard);
  ASSERT_TRUE(RunUntil([&] { return PopUpShown(); }, 1));
  EXPECT_EQ(Picture(), "vrIcon");
  ASSERT_TRUE(Tap("Canvas_MO/Page_PopUpOneButton/okButton"));
  Tick();
  ASSERT_EQ(Picture(), "vrIconGif");
  eng::Transform& phone = engine.Find("Canvas_MO/Page_PopUpOneButton/panel/vrIconGif/phone")->transform();
  const float top = phone.anchoredPosition.y;
  Run(0.5);
  EXPECT_LT(phone.anchoredPosition.y, top - 50);  // on its way down into the viewer
  ASSERT_TRUE(Tap("Canvas_MO/Page_PopUpOneButton/okButton"));
  ASSERT_TRUE(RunUntil([&] { return PopUpShown("Canvas_VR"); }, 1));
  EXPECT_FALSE(Active("Canvas_VR/Page_PopUpOneButton/panel/vrIcon"));
  EXPECT_FALSE(Active("Canvas_VR/Page_PopUpOneButton/panel/vrIconGif"));
  EXPECT_FALSE(log.Contains("ATTACHMENT IMAGE NOT FOUND"));
}

TEST_F(ViewerRunTest, TheArrowsFollowTheHeadTowardsTheQuestion) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kQuestion, "", 10);
  ToTheStart();
  PressOk();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen() && Question()->IsTimerGo; }, 4));
  struct Look {
    const char* where;
    float yaw, pitchDown;
    const char* arrow;
  };
  // One head moving about: the arrow says which way to turn back.
  const Look looks[] = {{"at the question", 0, 0, ""},
                        {"to the right", 70, 0, "arrow_Left"},
                        {"behind on the right", 150, 0, "arrow_Left"},
                        {"behind on the left", -150, 0, "arrow_Right"},
                        {"to the left", -70, 0, "arrow_Right"},
                        {"up", 0, -60, "arrowBottom"},
                        {"down", 0, 60, "arrowTop"},
                        {"back at the question", 0, 0, ""}};
  for (const Look& l : looks) {
    TurnHead(l.yaw, l.pitchDown);
    EXPECT_EQ(Arrow(), l.arrow) << l.where;
    const auto* image = engine.Find(std::string(kArrows) + "indicator")->GetComponent<eng::UiImage>();
    EXPECT_EQ(image->enabled(), *l.arrow != 0) << l.where;
  }
  // Answered: the arrows stay as they were until the next question.
  TurnHead(70, 0);
  ASSERT_EQ(Arrow(), "arrow_Left");
  Question()->ChooseFirstAnswer();
  TurnHead(0, 0);
  EXPECT_EQ(Arrow(), "arrow_Left");
}

}  // namespace
}  // namespace aed::exptest
