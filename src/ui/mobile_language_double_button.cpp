/*
 * Wires a left and a right button to the base class's Step, playing the click sound before each
 * step so that it precedes the callbacks.
 */
#include "ui/mobile_language_double_button.h"

#include "audio/audio_manager.h"
#include "engine/log.h"
#include "ui/button_subscription.h"

namespace aed {

void Mobile_LanguageDoubleButton::Awake() {
  eng::Log::Info("AWAKE : " + name());
  // Two languages make the last index 1. Left at its default of 0, each step would land on 0.
  maxValue = kLanguageCount - 1;
  SubscribeClick(leftButton, this, &Mobile_LanguageDoubleButton::OnClickLeft);
  SubscribeClick(rightButton, this, &Mobile_LanguageDoubleButton::OnClickRight);
}

void Mobile_LanguageDoubleButton::OnClickRight() {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  Step(stepOnCliK);
}

void Mobile_LanguageDoubleButton::OnClickLeft() {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  Step(-stepOnCliK);
}

}  // namespace aed
