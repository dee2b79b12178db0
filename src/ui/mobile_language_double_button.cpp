#include "ui/mobile_language_double_button.h"

#include "audio/audio_manager.h"
#include "core/main_manager.h"
#include "core/not_implemented.h"
#include "engine/log.h"
#include "ui/button_subscription.h"

namespace aed {

namespace {

constexpr int kLanguageCount = 2;  // LanguageT::it, LanguageT::en

}  // namespace

void Mobile_LanguageDoubleButton::Awake() {
  eng::Log::Info("AWAKE : " + name());
  maxValue = kLanguageCount - 1;
  SubscribeClick(leftButton, this, &Mobile_LanguageDoubleButton::OnClickLeft);
  SubscribeClick(rightButton, this, &Mobile_LanguageDoubleButton::OnClickRight);
}

void Mobile_LanguageDoubleButton::Initialize(ActionLabel callback, float) {
  if (MainManager* main = MainManager::i.get()) currentValue = static_cast<int>(main->CurrentLanguages());
  _onRefresh.push_back(std::move(callback));
  RunRefresh();
}

void Mobile_LanguageDoubleButton::Initialize(Action) {
  throw NotImplementedError("Mobile_LanguageDoubleButton::Initialize()");
}
void Mobile_LanguageDoubleButton::Initialize(ActionFloat) {
  throw NotImplementedError("Mobile_LanguageDoubleButton::Initialize(float)");
}
void Mobile_LanguageDoubleButton::Initialize(ActionBool) {
  throw NotImplementedError("Mobile_LanguageDoubleButton::Initialize(bool)");
}

void Mobile_LanguageDoubleButton::OnClickRight() {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  int v = currentValue + stepOnCliK;
  if (v > maxValue) v = 0;
  Apply(v);
}

void Mobile_LanguageDoubleButton::OnClickLeft() {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  int v = currentValue - stepOnCliK;
  if (v < 0) v = maxValue;
  Apply(v);
}

void Mobile_LanguageDoubleButton::Apply(int value) {
  currentValue = value;
  const std::vector<ActionInt> actions = _onClickAction;
  for (const ActionInt& action : actions)
    if (action) action(value);
  RunRefresh();
}

void Mobile_LanguageDoubleButton::RunRefresh() {
  const std::vector<ActionLabel> refreshers = _onRefresh;
  for (const ActionLabel& refresh : refreshers) {
    // A callback may switch the language and so reach a label of a scene
    // being left: look it up again each time.
    if (eng::RichTextLabel* label = text.get(); label && refresh) refresh(*label);
  }
}

}  // namespace aed
