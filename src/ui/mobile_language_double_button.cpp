#include "ui/mobile_language_double_button.h"

#include "audio/audio_manager.h"
#include "core/main_manager.h"
#include "core/not_implemented.h"
#include "engine/log.h"
#include "ui/button_subscription.h"
#include "ui/language_cycle.h"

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
  Apply(StepLanguage(currentValue, stepOnCliK, maxValue));
}

void Mobile_LanguageDoubleButton::OnClickLeft() {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  Apply(StepLanguage(currentValue, -stepOnCliK, maxValue));
}

void Mobile_LanguageDoubleButton::Apply(int value) {
  currentValue = value;
  ReportLanguage(value, _onClickAction, _onRefresh, text);
}

void Mobile_LanguageDoubleButton::RunRefresh() { RefreshLanguageLabel(_onRefresh, text); }

}  // namespace aed
