#include "ui/mobile_volume_double_button.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "ui/button_subscription.h"
#include "ui/round_half_even.h"

namespace aed {

namespace {

float OnGrid(float v) { return RoundHalfEven(v * 100.0f) / 100.0f; }

}  // namespace

void Mobile_VolumeDoubleButton::Awake() {
  SubscribeClick(leftButton, this, &Mobile_VolumeDoubleButton::OnClickLeft);
  SubscribeClick(rightButton, this, &Mobile_VolumeDoubleButton::OnClickRight);
}

void Mobile_VolumeDoubleButton::Initialize(ActionLabel callback, float value) {
  _onRefresh = std::move(callback);
  currentValue = value;
  RefreshText();
}

void Mobile_VolumeDoubleButton::SetUpText(const std::string&, const std::string&) { RefreshText(); }

void Mobile_VolumeDoubleButton::RefreshText() {
  if (eng::RichTextLabel* label = text.get(); label && _onRefresh) _onRefresh(*label);
}

void Mobile_VolumeDoubleButton::OnClickLeft() {
  // The range is checked on the value as it is, before snapping; written so
  // that a value that is not a number never steps.
  if (!(currentValue - stepOnCliK >= 0.0f)) return;
  Step(-stepOnCliK);
}

void Mobile_VolumeDoubleButton::OnClickRight() {
  if (!(maxValue >= currentValue + stepOnCliK)) return;
  Step(stepOnCliK);
}

// A start value off the 0.01 grid is snapped before it is stepped.
void Mobile_VolumeDoubleButton::Step(float signedStep) {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  currentValue = OnGrid(currentValue) + OnGrid(signedStep);
  if (_onClickAction) _onClickAction(currentValue);
  RefreshText();
}

}  // namespace aed
