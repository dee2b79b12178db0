/*
 * Runs one timed question with two answers. PopulateQuestion stores the callbacks, texts and
 * resting colours, StartTimer arms Update, and Update then fills the bar until a key, a control or
 * the time limit ends the wait. All three endings lock the controls, raise answerChosen and go
 * through Flash, whose completion unlocks the page and calls the right or wrong callback.
 * ColorTween doubles as the state "an answer is being flashed", so it has to be cleared when the
 * flash ends.
 */
#include "experience/page_question.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "base/not_implemented.h"
#include "engine/engine.h"
#include "engine/gaze_target.h"
#include "engine/ui_input.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"

namespace aed {

void Page_Question::Init() {
  BasicPage::Init();
  firstAnswerButton.Init(PageAction(this, &Page_Question::ChooseFirstAnswer));
  secondAnswerButton.Init(PageAction(this, &Page_Question::ChooseSecondAnswer));
}

void Page_Question::Activate() {
  BasicPage::Activate();
  // Shown again over a flash that was held: the answer is given, the flash goes on.
  if (Flashing()) return;
  SetInteractable(true);
  // Puts back the colours PopulateQuestion saved; until it has run, these are the white defaults.
  ResetColor();
}

void Page_Question::PopulateQuestion(std::function<void()> onWrongAnswer, std::function<void()> onRightAnswer,
                                     const Bookmark& currentBookmark) {
  OnWrongAnswer = std::move(onWrongAnswer);
  OnRightAnswer = std::move(onRightAnswer);
  mainQuestiontext.SetUpText(currentBookmark.Text, "");
  firstAnswertext.SetUpText(currentBookmark.Answer1, "");
  secondAnswertext.SetUpText(currentBookmark.Answer2, "");
  ResetSliders();
  correctAnswer = currentBookmark.Answer;
  // Reads the colour the image has at this moment, so the page must not be populated during a
  // flash: a half-tinted colour would become the resting one. The image is that of the current
  // device mode.
  if (eng::UiImage* first = AnswerImage(1)) firstAnswerStart = first->color;
  if (eng::UiImage* second = AnswerImage(2)) secondAnswerStart = second->color;
}

void Page_Question::StartTimer() {
  SetInteractable(true);
  IsTimerGo = true;
  eng::Ref<Page_Question> self(this);
  onTimerExpired = [self] {
    if (self) self->TimeExpired();
  };
}

// While paused, Update returns before it looks at the keys, so keyboard answers are ignored too.
// Holding the tween also holds the callback, which runs only when the tween completes.
void Page_Question::SetPaused(bool value) {
  pause = value;
  if (!ColorTween) return;
  if (value)
    ColorTween->Pause();
  else
    ColorTween->Play();
}

void Page_Question::Update() {
  if (pause || !IsTimerGo) return;
  // Keys are read before the clock, so a press on the very frame the time would run out still
  // counts as an answer.
  if (AnswerByKey()) return;
  if (time < timeToRespond) {
    // With 15 s to respond, 3.75 s elapsed fills a quarter of the bar. The last step may overshoot
    // the limit; SetFill clamps it, and the expiry follows on the next update.
    time += static_cast<float>(engine().deltaTime());
    SetFill(time / timeToRespond);
    engine().RequestFrame();  // the answer time runs with the frames
    return;
  }
  // Cleared before the callback so that the expiry is raised once per StartTimer.
  IsTimerGo = false;
  if (onTimerExpired) {
    // Called through a copy, because the callback may lead to a new StartTimer, which replaces
    // onTimerExpired while it is still running.
    auto expired = onTimerExpired;
    expired();
  }
}

// 1 and 2 on the keyboard choose as the answer's control of the current mode
// would take a tap (or, in the viewer, the trigger): same callbacks, same sounds.
bool Page_Question::AnswerByKey() {
  // If both keys go down in one frame, the first answer wins. A false result, as when the current
  // mode has no control for the answer, lets Update go on counting.
  const bool first = eng::Input::GetKeyDown(eng::Key::Alpha1);
  if (!first && !eng::Input::GetKeyDown(eng::Key::Alpha2)) return false;
  eng::Object* member = (first ? firstAnswerButton : secondAnswerButton).GetObjectByMode();
  if (!member) return false;
  if (auto* button = member->GetComponent<eng::UiButton>()) return button->Press();
  eng::GazeTarget* target = eng::GazeTargetFor(*member);
  return target && target->RaiseClick();
}

void Page_Question::ChooseFirstAnswer() {
  // Stops the clock first so the time cannot also expire during the flash, then locks the controls
  // against a second choice. Listeners of answerChosen hear of the answer before it is judged.
  IsTimerGo = false;
  SetInteractable(false);
  answerChosen.Invoke(1);
  VerifyAnswer(1);
}

void Page_Question::ChooseSecondAnswer() {
  IsTimerGo = false;
  SetInteractable(false);
  answerChosen.Invoke(2);
  VerifyAnswer(2);
}

// The callback is handed to Flash rather than called here, so the flow moves on only after the
// flash.
void Page_Question::VerifyAnswer(int32_t answer) {
  const bool right = answer == correctAnswer;
  AudioManager::PlayAudioClip(right ? SoundNameT::RightAnswer : SoundNameT::WrongAnswer);
  Flash(AnswerImage(answer), right ? kRight : kWrong, kAnswerFlashLoops, eng::Ease::OutQuint,
        right ? OnRightAnswer : OnWrongAnswer);
}

// Running out of time counts as a wrong answer: if answer 1 is correct, the image of answer 2
// flashes red and OnWrongAnswer follows.
void Page_Question::TimeExpired() {
  SetInteractable(false);
  answerChosen.Invoke(0);
  Flash(AnswerImage(wrongAnswer()), kWrong, kTimeOutFlashLoops, eng::Ease::OutExpo, OnWrongAnswer);
}

void Page_Question::Flash(eng::UiImage* image, eng::Color to, int loops, eng::Ease ease, std::function<void()> done) {
  eng::Ref<Page_Question> self(this);
  // Rewinding returns the image to the colour it had before the flash. ColorTween is emptied
  // before done runs, because done may show the next question, and Activate skips its reset while
  // Flashing() is true. If the page has gone, done is dropped.
  auto finish = [self, done = std::move(done)] {
    if (!self) return;
    if (self->ColorTween) {
      self->ColorTween->Rewind();
      self->ColorTween->Kill();
      self->ColorTween = nullptr;
    }
    self->SetInteractable(true);
    if (done) done();
  };
  if (!image) {  // nothing to flash on this canvas: the answer still counts
    finish();
    return;
  }
  eng::Ref<eng::UiImage> target(image);
  // The tween reads and writes through a checked reference, as the image may be destroyed during
  // the flash. A chosen answer takes 5 loops of 0.2 s, about one second; a time-out takes 4, about
  // 0.8 s.
  auto tween = eng::TweenColor([target] { return target ? target->color : eng::Color{}; },
                               [target](eng::Color c) {
                                 if (target) target->color = c;
                               },
                               to, kFlashLoopSeconds);
  tween->SetLoops(loops).SetEase(ease).SetTarget(image->LifeToken()).OnComplete(std::move(finish));
  ColorTween = tween;
}

void Page_Question::ResetSliders() {
  time = 0;
  SetFill(0);
}

void Page_Question::ResetColor() {
  if (eng::UiImage* first = AnswerImage(1)) first->color = firstAnswerStart;
  if (eng::UiImage* second = AnswerImage(2)) second->color = secondAnswerStart;
}

// Sets the bars of both device modes, so the fill is right whichever one is shown.
void Page_Question::SetFill(float amount) {
  const float fill = std::clamp(amount, 0.0f, 1.0f);
  for (eng::Object* bar : {timeSlider.vrElement.get(), timeSlider.mobileElement.get()})
    if (bar)
      if (auto* image = bar->GetComponent<eng::UiImage>()) image->fillAmount = fill;
}

void Page_Question::SetInteractable(bool value) {
  for (eng::UiGroup* group : MyUiGroups()) group->interactable = value;
}

// Null when the current mode has no such control or the control has no image; callers must check.
eng::UiImage* Page_Question::AnswerImage(int32_t answer) const {
  const SimpleElement& button = answer == 1 ? firstAnswerButton : secondAnswerButton;
  eng::Object* member = button.GetObjectByMode();
  return member ? member->GetComponent<eng::UiImage>() : nullptr;
}

}  // namespace aed
