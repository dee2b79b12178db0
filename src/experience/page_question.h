#pragma once
#include <cstdint>
#include <functional>

#include "content/bookmark.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "flow/basic_page.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// The question of a bookmark with its two answers under a fill-bar answer
// time. A choice (or the time running out) flashes the answer and then hands
// back to the flow through one of its two callbacks.
class Page_Question : public BasicPage {
 public:
  static constexpr eng::Color kRight{0, 1, 0, 1};
  static constexpr eng::Color kWrong{1, 0, 0, 1};
  static constexpr double kFlashLoopSeconds = 0.2;
  static constexpr int kAnswerFlashLoops = 5;
  static constexpr int kTimeOutFlashLoops = 4;

  float timeToRespond = 15;
  SimpleElement firstAnswerButton;
  SimpleElement secondAnswerButton;
  SimpleTextElement mainQuestiontext;
  SimpleTextElement firstAnswertext;
  SimpleTextElement secondAnswertext;
  // Each member carries the fill image of the bar.
  SimpleElement timeSlider;
  std::function<void()> OnRightAnswer;
  std::function<void()> OnWrongAnswer;
  int32_t correctAnswer = 0;
  eng::TweenPtr ColorTween;
  eng::Color firstAnswerStart{1, 1, 1, 1};
  eng::Color secondAnswerStart{1, 1, 1, 1};
  bool IsTimerGo = false;
  bool pause = false;
  float time = 0;
  std::function<void()> onTimerExpired;
  // The moment of the answer, before its flash: 1 or 2, or 0 when the time ran out.
  eng::Event<int32_t> answerChosen;

  int32_t wrongAnswer() const { return correctAnswer == 1 ? 2 : 1; }
  // An answer (or the time-out) is being flashed.
  bool Flashing() const { return bool(ColorTween); }

  void Init() override;
  void Activate() override;
  // Not supported: raises NotImplementedError.

  void PopulateQuestion(std::function<void()> onWrongAnswer, std::function<void()> onRightAnswer,
                        const Bookmark& currentBookmark);
  // The answer time starts; the flow runs it once the page is shown.
  void StartTimer();
  // The flow's pause: the answer time and a running answer flash hold, so
  // that the flow's feedback waits for the trainee's return.
  void SetPaused(bool value);
  void ChooseFirstAnswer();
  void ChooseSecondAnswer();

  void Update() override;

 private:
  bool AnswerByKey();
  void VerifyAnswer(int32_t answer);
  void TimeExpired();
  void ResetSliders();
  void ResetColor();
  void SetFill(float amount);
  void SetInteractable(bool value);
  // The image of answer 1 (or, for any other number, answer 2) of the current mode.
  eng::UiImage* AnswerImage(int32_t answer) const;
  // Flashes `image` to `to` in `loops` restarting loops, then hands to `done`.
  void Flash(eng::UiImage* image, eng::Color to, int loops, eng::Ease ease, std::function<void()> done);
};

}  // namespace aed
