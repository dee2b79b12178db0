// Covers src/experience/page_question.cpp.
#include "experience/page_question.h"

#include <cmath>
#include <string>

#include "base/not_implemented.h"
#include "engine/ui_input.h"
#include "experience_pages_fixture.h"

namespace aed::exptest {
namespace {

constexpr const char* kFirst = "Canvas_MO/Page_Question/firstAnswerButton";
constexpr const char* kSecond = "Canvas_MO/Page_Question/secondAnswerButton";

// Sums the differences of the four channels, so equal colours give 0 and opaque white against
// opaque red gives 2. Watch needs only to see whether this grows or shrinks.
float Distance(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
}

class QuestionPage : public ExperiencePagesTest {
 protected:
  // Fills in the question and shows it, its time starting once it is shown,
  // as the experience opens a question.
  void Open(int rightAnswer) {
    Bookmark b;
    b.Text = "Q_ONE";
    b.Answer1 = "A_ONE_1";
    b.Answer2 = "A_ONE_2";
    b.Answer = rightAnswer;
    // The callback for a wrong answer comes first and the one for a right answer second; swapping
    // them would still compile and turn the counts round.
    question->PopulateQuestion([this] { ++wrong; }, [this] { ++right; }, b);
    flow->SwitchPage(PageT::Question, [this] { question->StartTimer(); });
  }
  float Fill(const char* canvas) const { return Image(std::string(canvas) + "/Page_Question/timeSlider")->fillAmount; }
  // True only when both buttons take input, counting the groups above them as well as the buttons
  // themselves.
  bool Interactable() {
    return eng::UiGroup::EffectiveInteractable(*At(kFirst)) && eng::UiGroup::EffectiveInteractable(*At(kSecond));
  }
  // Frames of `dt` until a feedback callback has run (at most `limit` s):
  // the seconds it took and how many times the image came back towards its
  // start colour (a new loop of the flash, or its rewind at the end).
  struct Flash {
    double seconds = 0;
    int restarts = 0;
  };
  // While the image fades towards the target the distance shrinks, so each growth marks a jump
  // back. Four loops give three new starts and one final rewind, which makes 4 restarts. If no
  // callback comes, the loop ends at the limit and the seconds returned fail the caller's check.
  Flash Watch(const char* path, eng::Color target, double limit = 3) {
    Flash f;
    eng::UiImage* image = Image(path);
    float last = Distance(image->color, target);
    const int before = right + wrong;
    // Much finer than the fixture's frame: a loop of the flash lasts 0.2 s, which gives about 20
    // samples, whereas frames of 0.125 s could step over a restart.
    const double dt = 0.01;
    while (right + wrong == before && f.seconds < limit) {
      engine.Tick(dt);
      f.seconds += dt;
      float now = Distance(image->color, target);
      // The small margin keeps float rounding from counting as a restart.
      if (now > last + 1e-3f) ++f.restarts;
      last = now;
    }
    return f;
  }

  // Open does not reset these counts; they add up over all the questions of a test.
  int right = 0;
  int wrong = 0;
};

TEST_F(QuestionPage, ShowsTheBookmarksTextsOnBothCanvases) {
  Open(1);
  for (const char* canvas : {"Canvas_MO", "Canvas_VR"}) {
    const std::string page = std::string(canvas) + "/Page_Question";
    EXPECT_EQ(Text(page + "/mainQuestiontext"), "What comes first?");
    EXPECT_EQ(Text(page + "/firstAnswerButton/firstAnswertext"), "Safety");
    EXPECT_EQ(Text(page + "/secondAnswerButton/secondAnswertext"), "Shock");
  }
  EXPECT_TRUE(At("Canvas_MO/Page_Question")->activeInHierarchy());
}

TEST_F(QuestionPage, TheBarFillsOverFifteenSecondsThenTheWrongAnswerFlashesRedFourTimesWithoutASound) {
  Open(1);
  // Half of the 15 s answer time, so the bar stands at 7.5 / 15 = 0.5 on both canvases.
  Seconds(7.5);
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), 0.5f);
  EXPECT_FLOAT_EQ(Fill("Canvas_VR"), 0.5f);
  Seconds(7.5);
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), 1.0f);
  EXPECT_TRUE(question->IsTimerGo) << "the time-out comes with the next frame's test";
  EXPECT_TRUE(Interactable());

  // Read before the flash begins, to compare with the colour that it leaves behind.
  const eng::Color start = Image(kSecond)->color;
  Frames(1);
  EXPECT_FALSE(question->IsTimerGo);
  EXPECT_FALSE(Interactable()) << "the page takes no answer while it flashes";
  EXPECT_FALSE(Tap(kFirst));
  // The first answer is the right one here, so the time-out flashes the second button.
  Flash f = Watch(kSecond, Page_Question::kWrong);
  // Four loops of 0.2 s; the tolerance allows for three of Watch's frames.
  EXPECT_NEAR(f.seconds, 0.8, 0.03);
  EXPECT_EQ(f.restarts, 4);
  EXPECT_EQ(wrong, 1);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(Image(kSecond)->color, start) << "back to its colour";
  EXPECT_TRUE(Interactable());
  EXPECT_EQ(TimesPlayed("wrong_answer") + TimesPlayed("right_answer"), 0);
  Seconds(2);
  EXPECT_EQ(wrong, 1) << "the time-out runs once";
}

// Only unpaused time counts: 6 s fill the bar to 6 / 15 = 0.4, the 20 paused seconds add nothing,
// and 3 s more bring it to 9 / 15 = 0.6. The last 6 s complete the 15, and the time-out follows on
// the next frame.
TEST_F(QuestionPage, PauseHoldsTheTimeAndTheBarGoesOnFromWhereItStopped) {
  Open(2);
  Seconds(6);
  question->pause = true;
  Seconds(20);
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), 0.4f);
  EXPECT_EQ(wrong, 0);
  question->pause = false;
  Seconds(3);
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), 0.6f);
  Seconds(6);
  Frames(1);
  EXPECT_FALSE(question->IsTimerGo) << "expired after 15 s of unpaused time";
}

struct ChoiceCase {
  const char* name;
  // The number of the right answer, 1 or 2. With 3 neither button matches, so whichever is chosen
  // counts as wrong.
  int rightAnswer;
  const char* chosen;
  bool isRight;
};

class AnswerChoice : public QuestionPage, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AnswerChoice, TheChosenAnswerFlashesFiveTimesInOneSecondThenTheFlowHearsOfIt) {
  const ChoiceCase& c = GetParam();
  Open(c.rightAnswer);
  Seconds(2);
  const eng::Color start = Image(c.chosen)->color;
  ASSERT_TRUE(Tap(c.chosen));
  // The sound at once; no second choice while the answer flashes.
  EXPECT_EQ(TimesPlayed("right_answer"), c.isRight ? 1 : 0);
  EXPECT_EQ(TimesPlayed("wrong_answer"), c.isRight ? 0 : 1);
  EXPECT_FALSE(Interactable());
  EXPECT_FALSE(Tap(kFirst));
  EXPECT_FALSE(Tap(kSecond));
  // Taken after the tap, when the bar stands at about 2 / 15, and compared again once the flash
  // has ended.
  const float fill = Fill("Canvas_MO");
  Flash f = Watch(c.chosen, c.isRight ? Page_Question::kRight : Page_Question::kWrong);
  EXPECT_NEAR(f.seconds, 1.0, 0.03);
  EXPECT_EQ(f.restarts, 5);
  EXPECT_EQ(right, c.isRight ? 1 : 0);
  EXPECT_EQ(wrong, c.isRight ? 0 : 1);
  EXPECT_EQ(Image(c.chosen)->color, start);
  EXPECT_TRUE(Interactable());
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), fill) << "the time stopped with the choice";
  // Longer than the 13 s that were left, so a timer still running would have added a second
  // result.
  Seconds(20);
  EXPECT_EQ(right + wrong, 1) << "no time-out after an answer";
}

INSTANTIATE_TEST_SUITE_P(Choices, AnswerChoice,
                         ::testing::Values(ChoiceCase{"RightFirst", 1, kFirst, true},
                                           ChoiceCase{"RightSecond", 2, kSecond, true},
                                           ChoiceCase{"WrongFirst", 2, kFirst, false},
                                           ChoiceCase{"NoRightAnswerAtAll", 3, kSecond, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 1 and 2 on the keyboard: the frame after the key sees it.
TEST_F(QuestionPage, TheNumberKeysAnswerOnlyWhileTheQuestionRunsUnpaused) {
  // One frame runs with the key newly down; ending the input frame and releasing the key then
  // close the press, so the next call counts as a new one.
  auto press = [this](eng::Key key) {
    eng::Input::PressKey(key);
    Frames(1);
    eng::Input::EndFrame();
    eng::Input::ReleaseKey(key);
  };
  press(eng::Key::Alpha1);
  EXPECT_EQ(TimesPlayed("right_answer") + TimesPlayed("wrong_answer"), 0) << "no question open";

  // The second answer is the right one, so key 2 must give the right sound and key 1, if it were
  // taken, the wrong one.
  Open(2);
  Seconds(1);
  question->pause = true;
  press(eng::Key::Alpha2);
  EXPECT_TRUE(question->IsTimerGo) << "paused: the key waits for nothing";
  EXPECT_EQ(TimesPlayed("right_answer"), 0);
  question->pause = false;

  press(eng::Key::Alpha2);
  EXPECT_FALSE(question->IsTimerGo);
  EXPECT_EQ(TimesPlayed("right_answer"), 1) << "as a tap on the second answer";
  press(eng::Key::Alpha1);
  EXPECT_EQ(TimesPlayed("wrong_answer"), 0) << "no second answer while the first flashes";
  // Lets the flash run to its end, since the result is reported only then.
  Watch(kSecond, Page_Question::kRight);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(wrong, 0);
}

TEST_F(QuestionPage, TheNextQuestionStartsWithAnEmptyBarAndTheButtonsColours) {
  Open(1);
  ASSERT_TRUE(Tap(kSecond));
  // Ten frames, longer than the 1 s flash, so the wrong answer has been reported and the buttons
  // have their colours back before these are read below.
  Seconds(1.25);
  ASSERT_EQ(wrong, 1);
  flow->SwitchPage(PageT::Empty);  // as the flow's feedback does
  const eng::Color first = Image(kFirst)->color, second = Image(kSecond)->color;
  Open(2);
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), 0.0f);
  EXPECT_FLOAT_EQ(Fill("Canvas_VR"), 0.0f);
  EXPECT_EQ(Image(kFirst)->color, first);
  EXPECT_EQ(Image(kSecond)->color, second);
  EXPECT_TRUE(Interactable());
  // 3 / 15 = 0.2 shows that the new question counts from zero and takes over none of the previous
  // one's time.
  Seconds(3);
  EXPECT_FLOAT_EQ(Fill("Canvas_MO"), 0.2f);
}

TEST_F(QuestionPage, SwitchModeIsNotSupported) { EXPECT_THROW(question->SwitchMode(), NotImplementedError); }

}  // namespace
}  // namespace aed::exptest
