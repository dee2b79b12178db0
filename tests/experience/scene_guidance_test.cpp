// Covers src/experience/cheat_video.cpp, src/experience/point_of_interest_guide.cpp,
// src/experience/point_of_interest_manager.cpp.
// The experience scene's guidance and developer shortcuts on the real scene:
// the trainee's marker and edge arrow following the open point of interest,
// and the shortcuts that only work while debugging.
#include <gtest/gtest.h>

#include "base/debug_manager.h"
#include "engine/ui_input.h"
#include "experience/cheat_video.h"
#include "experience/point_of_interest_guide.h"
#include "experience/point_of_interest_manager.h"
#include "experience_fixture.h"

namespace aed::exptest {
namespace {

class SceneGuidanceTest : public ExperienceTest {
 protected:
  void TearDown() override { eng::Input::Reset(); }
  void Debugging(bool on) { DebugManager::i->isDebugOn = on; }
  void Press(eng::Key key) {
    eng::Input::PressKey(key);
    Tick();
    eng::Input::EndFrame();
  }
  PointOfInterestGuide* Guide() const {
    eng::Object* o = engine.Find("Canvas_MO/PoiGuide");
    return o ? o->GetComponent<PointOfInterestGuide>() : nullptr;
  }
  CheatVideo* Cheat() const { return flow->GetComponent<CheatVideo>(); }
};

TEST_F(SceneGuidanceTest, TheMarkerFollowsTheOpenPointAndAnArrowPointsToOneOutOfView) {
  // Ahead from 1 s to 6 s; from 4 s to 9 s far to the left.
  StoreVideo(ScenarioT::ExtraOspedaliero, "", "ahead_1_6_0.5_0_4\nleft_4_9_-4_0_0.5\n", 12);
  Launch();
  Load();
  ASSERT_NE(Guide(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 2; }, 5));
  EXPECT_EQ(Guide()->last.kind, GuideDecision::Kind::Marker);
  EXPECT_TRUE(Active("Canvas_MO/PoiGuide/marker"));
  EXPECT_FALSE(Active("Canvas_MO/PoiGuide/arrow"));
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 5; }, 5));  // both open: still the earlier one
  EXPECT_EQ(Guide()->last.kind, GuideDecision::Kind::Marker);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 7; }, 5));
  EXPECT_EQ(Guide()->last.kind, GuideDecision::Kind::EdgeArrow);
  EXPECT_TRUE(Active("Canvas_MO/PoiGuide/arrow"));
  EXPECT_FALSE(Active("Canvas_MO/PoiGuide/marker"));
  EXPECT_EQ(engine.Find("Canvas_MO/PoiGuide/arrow")->GetComponent<eng::UiImage>()->texture, "Images/poi_arrow_4.png");
  // A swipe turns the sphere, and the point with it, into view.
  for (int f = 0; f < 60 && Guide()->last.kind != GuideDecision::Kind::Marker; ++f) {
    eng::Input::SetTouchCount(1);
    eng::Input::AddTouchDelta({-60, 0});  // the view turns left
    Tick();
    eng::Input::EndFrame();
  }
  eng::Input::Reset();
  EXPECT_EQ(Guide()->last.kind, GuideDecision::Kind::Marker);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 9.5; }, 5));
  EXPECT_EQ(Guide()->last.kind, GuideDecision::Kind::None);
  EXPECT_FALSE(Active("Canvas_MO/PoiGuide/marker"));
}

TEST_F(SceneGuidanceTest, NoGuideUnderAQuestion) {
  StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,2,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "ahead_0_10_0_0_4\n", 12);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 1; }, 5));
  EXPECT_TRUE(Active("Canvas_MO/PoiGuide/marker"));
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  EXPECT_FALSE(Active("Canvas_MO/PoiGuide/marker"));
  EXPECT_FALSE(Active("Canvas_MO/PoiGuide/arrow"));
}

TEST_F(SceneGuidanceTest, TheShortcutsDoNothingUnlessDebugging) {
  StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,2,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "", 30);
  Enter();
  ASSERT_FALSE(DebugManager::IsDebugOn());  // as the shipped configuration has it
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 1; }, 5));
  Cheat()->correctAnswerIndex = 1;
  Press(eng::Key::F5);
  Press(eng::Key::F9);
  EXPECT_LT(VideoTime(), 2);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  Press(eng::Key::F6);
  Run(1.5);
  EXPECT_TRUE(QuestionOpen());
  EXPECT_EQ(flow->correctAnswer, 0);
  EXPECT_NEAR(Question()->timeToRespond, 15, 1e-6);
}

TEST_F(SceneGuidanceTest, CheatEndsTheVideoWithTheChosenScore) {
  StoreVideo(ScenarioT::ExtraOspedaliero,
             "SAFETY,5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\nRESPONSE,8,Q_RESPONSE,A_RESPONSE_1,A_RESPONSE_2,2\n"
             "CALL,11,Q_CALL,A_CALL_1,A_CALL_2,1\nPADS,14,Q_PADS,A_PADS_1,A_PADS_2,2\n",
             "", 30);
  Enter();
  Debugging(true);
  ASSERT_TRUE(RunUntil([&] { return VideoTime() > 1; }, 5));
  Cheat()->beforeEndTime = 5;
  Cheat()->correctAnswerIndex = 3;
  Press(eng::Key::F5);
  EXPECT_EQ(Cheat()->totalQuestion, 4);
  EXPECT_EQ(Cheat()->VideoTotalTime, "T: 30");
  EXPECT_NEAR(VideoTime(), 25, 0.1);
  ASSERT_TRUE(RunUntil([&] { return flow->currentPage() == PageT::EndGame; }, 7));
  EXPECT_FALSE(log.Contains("Q_"));
  EXPECT_EQ(
      Label("Canvas_MO/Page_Endagame/resultText").substr(Label("Canvas_MO/Page_Endagame/resultText").rfind('\n') + 1),
      "75%");
}

TEST_F(SceneGuidanceTest, TheQuestionShortcutAnswersRightAndAutoCheatRunsOnlyWhenAsked) {
  StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,1,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "", 200);
  Enter();
  Debugging(true);
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  Press(eng::Key::F6);
  ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 1));
  EXPECT_EQ(flow->correctAnswer, 1);
  EXPECT_EQ(flow->currentBookmark, 1);

  // Off by default: nothing is scheduled.
  Run(5.5);
  EXPECT_LT(VideoTime(), 10);
  // A second one asked to: five seconds on, the video jumps near its end and
  // questions would time out at once.
  auto* automatic = flow->object().AddComponent<CheatVideo>();
  automatic->AutoCheat = true;
  Run(4.9);
  EXPECT_LT(VideoTime(), 20);
  Run(0.2);
  EXPECT_NEAR(VideoTime(), CheatVideo::kAutoCheatTime, 0.1);
  EXPECT_NEAR(Question()->timeToRespond, CheatVideo::kAutoCheatTimeToRespond, 1e-6);
}

}  // namespace
}  // namespace aed::exptest
