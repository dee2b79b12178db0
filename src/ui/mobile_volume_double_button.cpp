#include "ui/mobile_volume_double_button.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/not_implemented.h"
#include "ui/button_subscription.h"

namespace aed {

namespace {

// Float sums of grid values drift by a few units in the last place (0.1 + 0.3
// + 0.3 is 0.70000005): without this slack the last step up to maxValue or
// down to 0 could be refused. It is far below the 0.01 grid.
constexpr float kRangeSlack = 1e-5f;

// To the nearest whole number, halves to the even neighbour, whatever the
// floating-point rounding mode.
float RoundHalfEven(float v) {
  const float below = std::floor(v);
  const float fraction = v - below;
  if (fraction > 0.5f) return below + 1.0f;
  if (fraction < 0.5f) return below;
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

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

void Mobile_VolumeDoubleButton::Initialize(Action) {
  throw NotImplementedError("Mobile_VolumeDoubleButton::Initialize()");
}
void Mobile_VolumeDoubleButton::Initialize(ActionBool) {
  throw NotImplementedError("Mobile_VolumeDoubleButton::Initialize(bool)");
}
void Mobile_VolumeDoubleButton::Initialize(ActionInt) {
  throw NotImplementedError("Mobile_VolumeDoubleButton::Initialize(int)");
}

void Mobile_VolumeDoubleButton::SetUpText(const std::string&, const std::string&) { RefreshText(); }

void Mobile_VolumeDoubleButton::RefreshText() {
  if (eng::RichTextLabel* label = text.get(); label && _onRefresh) _onRefresh(*label);
}

void Mobile_VolumeDoubleButton::AddStringToText(const std::string&) {
  throw NotImplementedError("Mobile_VolumeDoubleButton::AddStringToText");
}

void Mobile_VolumeDoubleButton::OnClickLeft() {
  if (currentValue - stepOnCliK < -kRangeSlack) return;
  Step(-stepOnCliK);
}

void Mobile_VolumeDoubleButton::OnClickRight() {
  if (currentValue + stepOnCliK > maxValue + kRangeSlack) return;
  Step(stepOnCliK);
}

// A start value off the 0.01 grid is snapped before it is stepped; the result
// is kept inside the range the check above allowed.
void Mobile_VolumeDoubleButton::Step(float signedStep) {
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  const float stepped = OnGrid(currentValue) + OnGrid(signedStep);
  currentValue = std::clamp(stepped, 0.0f, std::max(maxValue, 0.0f));
  if (_onClickAction) _onClickAction(currentValue);
  RefreshText();
}

}  // namespace aed
