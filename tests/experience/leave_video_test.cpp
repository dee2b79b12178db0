// Covers src/experience/bottom_bar.cpp, src/experience/experience_flow.cpp, src/flow/page_popup_double_button.cpp.
// The bottom bar's way out of a running experience.
#include <gtest/gtest.h>

#include "engine/ui_focus.h"
#include "engine/ui_input.h"
#include "experience_fixture.h"
#include "flow/page_popup_double_button.h"

namespace aed::exptest {
namespace {

class LeaveVideoTest : public ExperienceTest {
 protected:
  void SetUp() override {
    ExperienceTest::SetUp();
    // One question is enough for these tests: the bookmark index goes from 0 to 1 once it is dealt
    // with. Its first answer is the right one, which the flash cases rely on.
    StoreVideo(ScenarioT::ExtraOspedaliero, "SAFETY,1.5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n", "", 10);
    Enter();
  }
  // A failed assert returns from this helper only; the calling test goes on and reports its own
  // failures as well.
  void TapBar(const char* button) {
    eng::Object* o = engine.Find(std::string("Canvas_MO/C_BottomBar/") + button);
    ASSERT_TRUE(o && o->activeInHierarchy()) << button;
    ASSERT_TRUE(o->GetComponent<eng::UiButton>()->Press());
  }
  // The input state is static and outlives the test, so a key left down would otherwise reach the
  // next one.
  void TearDown() override { eng::Input::Reset(); }
  Page_PopUpDoubleButton* PopUp() const {
    return dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleButton));
  }
  // The key stays down for a single Tick, so code that looks at the keys each frame meets one
  // press, not a series.
  void Key(eng::Key key) {
    eng::PressKey(engine, {key, false});
    Tick();
    eng::Input::ReleaseKey(key);
  }
};

TEST_F(LeaveVideoTest, DuringAQuestionTheTimeHoldsUntilNoWhichReopensTheQuestionWithTheVideoStillPaused) {
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  // Lets the count get under way, so that the value held below comes from the middle of the answer
  // time.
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
  // Compared exactly, because not even one frame may be added while the pop-up is open.
  EXPECT_EQ(Question()->time, held);
  EXPECT_FALSE(Playing());

  // The second button is "no" and the first is "yes". "No" returns to the page that the pop-up
  // covered, here the question, so the timer sound comes back but the video does not.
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

// While the video plays the flow stands on the empty page, so "no" returns there and must also
// restart the video, unlike during a question. The menu button is then used again, which shows
// that a refused pop-up can be reopened and answered the other way.
TEST_F(LeaveVideoTest, WhileTheVideoPlaysNoResumesItAndYesLoadsTheMenuInPhoneMode) {
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 2));
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  TapBar("goMenu");
  EXPECT_FALSE(Playing());
  PopUp()->OnClickSecond();
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  EXPECT_TRUE(Playing());

  TapBar("goMenu");
  PopUp()->OnClickFirst();
  Tick(2);
  EXPECT_EQ(SceneName(), ToString(SceneT::_1_Menu));
  EXPECT_EQ(MainManager::CurrentDevice(), DeviceT::SmartPhone);
}

TEST_F(LeaveVideoTest, YesDuringAQuestionLeavesNoTimerSoundInTheMenu) {
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  TapBar("goMenu");
  PopUp()->OnClickFirst();
  Tick(2);
  EXPECT_EQ(SceneName(), ToString(SceneT::_1_Menu));
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer));
  // The static pointer to the flow must read null once its scene has gone, or menu code could
  // still reach the old experience.
  EXPECT_EQ(ExperienceFlow::i.get(), nullptr);
}

// Escape has two roles here: over the video it opens the pop-up, and over the pop-up it answers
// "no". Two presses therefore end where they began, in the main scene with the video playing.
TEST_F(LeaveVideoTest, EscapeDuringTheVideoAsksAsTheMenuButtonDoesWithTheRingStartingOnNo) {
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 2));
  Key(eng::Key::Escape);
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);
  EXPECT_EQ(Label("Canvas_MO/Page_PopUpDoubleButton/panel/titleBox/title"), "Back to the menu?");
  EXPECT_TRUE(flow->isFlowPaused);
  EXPECT_FALSE(Playing());
  Key(eng::Key::Tab);
  EXPECT_EQ(eng::UiFocus::Focused(engine), engine.Find("Canvas_MO/Page_PopUpDoubleButton/secondButton"))
      << "the first ring is on the choice that loses nothing";
  Key(eng::Key::Escape);  // the pop-up's "no"
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(SceneName(), ToString(SceneT::_2_MainScene));
}

// The menu button while the answer (or the time-out) flashes: the pop-up stays
// until it is answered, and "no" takes the run on from where it stood.
struct FlashCase {
  const char* name;
  // True lets the answer time run out; false chooses the first answer.
  bool timeOut;
  // The count of correct answers expected once the flash is over: 1 after the right answer, 0
  // after a time-out.
  int32_t right;
};

class MenuDuringTheFlash : public LeaveVideoTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(MenuDuringTheFlash, ThePopUpStaysUntilNoThenTheFlashAndTheFeedbackGoOn) {
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 4));
  // The answer time is 15 s, so a limit of 16 s leaves room for the time-out to start its flash.
  if (GetParam().timeOut)
    ASSERT_TRUE(RunUntil([&] { return Question()->Flashing(); }, 16));
  else
    Question()->ChooseFirstAnswer();
  // Stops part-way through the flash. A time-out flashes for 0.8 s and a chosen answer for 1 s, so
  // 0.5 s or 0.7 s is still to come when the menu button is pressed.
  Run(0.3);
  ASSERT_TRUE(Question()->Flashing());
  TapBar("goMenu");
  Run(3);  // longer than any flash and its feedback
  EXPECT_EQ(flow->currentPage(), PageT::Popup_DoubleButton);
  EXPECT_TRUE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  // The feedback would close the question and move the bookmark on, so these two show that it has
  // not run behind the pop-up.
  EXPECT_TRUE(flow->isInQuest());
  EXPECT_EQ(flow->currentBookmark, 0);
  EXPECT_FALSE(Playing());

  PopUp()->OnClickSecond();
  EXPECT_EQ(flow->currentPage(), PageT::Question);
  EXPECT_FALSE(SoundPlaying(SoundNameT::QuestionTimer)) << "answered: no time runs";
  eng::Object* other = engine.Find("Canvas_MO/Page_Question/secondAnswerButton");
  EXPECT_FALSE(other->GetComponent<eng::UiButton>()->Press()) << "one answer to a question";
  // With the 0.3 s before the pop-up this makes 0.6 s of flash, still short of the 0.8 s of a
  // time-out, so the question must still be showing in both cases.
  Run(0.3);
  EXPECT_EQ(flow->currentPage(), PageT::Question) << "the flash goes on from where it stood";
  ASSERT_TRUE(RunUntil([&] { return Playing(); }, 2));
  EXPECT_EQ(flow->currentPage(), PageT::Empty);
  EXPECT_FALSE(Active("Canvas_MO/Page_PopUpDoubleButton"));
  // The bookmark moves on in both cases; only the count of correct answers tells a right answer
  // from a time-out.
  EXPECT_EQ(flow->currentBookmark, 1);
  EXPECT_EQ(flow->correctAnswer, GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(Flashes, MenuDuringTheFlash,
                         ::testing::Values(FlashCase{"RightAnswer", false, 1}, FlashCase{"TimeOut", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aed::exptest
