// The bottom bar's way out of a running experience.
#include <gtest/gtest.h>

#include "experience_fixture.h"
#include "flow/page_popup_double_button.h"

namespace aed::exptest {
namespace {

// Both tests enter with one bookmark at 1.5 s. That leaves a stretch of plain playback before it,
// which the second test needs, and a question to wait for, which the first one needs.
class LeaveVideoTest : public ExperienceTest {
 protected:
  void SetUp() override {
    ExperienceTest::SetUp();
    StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,1.5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "", 10);
    Enter();
  }
  // Presses a button of the bar as a user could: it has to be shown first. An ASSERT_ inside a
  // helper leaves just the helper, so the test body goes on after a failed tap.
  void TapBar(const char* button) {
    eng::Object* o = engine.Find(std::string("Canvas_MO/C_BottomBar/") + button);
    ASSERT_TRUE(o && o->activeInHierarchy()) << button;
    ASSERT_TRUE(o->GetComponent<eng::UiButton>()->Press());
  }
  Page_PopUpDoubleButton* PopUp() const {
    return dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleBUtton));
  }
};

TEST_F(LeaveVideoTest, DuringAQuestionTheTimeHoldsUntilNoWhichReopensTheQuestionWithTheVideoStillPaused) {
  // The bookmark at 1.5 s plus the hold of about 1 s before a question opens gives roughly 2.5 s,
  // inside the limit of 4 s.
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  Run(2);
  TapBar("goMenu");
  EXPECT_TRUE(flow->isFlowPaused);
  EXPECT_TRUE(Question()->pause);
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer));
  EXPECT_FALSE(Active("Canvas_MO/Page_Question"));
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_EQ(Label("Canvas_MO/Page_PopUpDoubleButton/panel/titleBox/title"), "Back to the menu?");
  const float held = Question()->time;
  Run(20);  // longer than the answer time
  EXPECT_EQ(Question()->time, held);
  EXPECT_FALSE(Playing());

  PopUp()->OnClickSecond();
  EXPECT_EQ(flow->currentPage(), PageT::Question);
  EXPECT_TRUE(Active("Canvas_MO/Page_Question"));
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  EXPECT_FALSE(flow->isFlowPaused);
  EXPECT_FALSE(Question()->pause);
  EXPECT_TRUE(SoundPlaying(SoundNameT::QuestionTimer));
  Run(1);
  EXPECT_NE(Question()->time, held);
  EXPECT_FALSE(Playing());  // the answer resumes the video, not the pop-up
  EXPECT_TRUE(Active("Canvas_MO/C_BottomBar/goMenu"));
}

TEST_F(LeaveVideoTest, WhileTheVideoPlaysNoResumesItAndYesLoadsTheMenuInPhoneMode) {
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 2));
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  TapBar("goMenu");
  EXPECT_FALSE(Playing());
  PopUp()->OnClickSecond();
  // No goes back to the page that the pop-up covered: Empty here, Question in the other test.
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  EXPECT_TRUE(Playing());

  // Pressing again after a No shows that the pop-up can be opened more than once in a run.
  TapBar("goMenu");
  PopUp()->OnClickFirst();
  Tick(2);
  EXPECT_EQ(SceneName(), ToString(SceneT::_1_Menu));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
}

}  // namespace
}  // namespace aed::exptest
