#include "ui/vr_language_double_button.h"

#include "audio/audio_manager.h"
#include "core/main_manager.h"
#include "core/not_implemented.h"
#include "ui/language_cycle.h"

namespace aed {

namespace {

constexpr int kLanguageCount = 2;  // LanguageT::it, LanguageT::en

int CurrentLanguageIndex(int otherwise) {
  MainManager* main = MainManager::i.get();
  return main ? static_cast<int>(main->CurrentLanguages()) : otherwise;
}

}  // namespace

void VR_LanguageDoubleButton::Awake() {
  maxValue = kLanguageCount - 1;
  currentValue = CurrentLanguageIndex(currentValue);
}

void VR_LanguageDoubleButton::OnEnable() {
  left_.Subscribe(interactiveItemLeft.get(), this, &VR_LanguageDoubleButton::HandleOverLeft,
                  &VR_LanguageDoubleButton::HandleOutLeft, &VR_LanguageDoubleButton::OnClickLeft);
  right_.Subscribe(interactiveItemRight.get(), this, &VR_LanguageDoubleButton::HandleOverRight,
                   &VR_LanguageDoubleButton::HandleOutRight, &VR_LanguageDoubleButton::OnClickRight);
}

void VR_LanguageDoubleButton::OnDisable() {
  left_.Unsubscribe();
  right_.Unsubscribe();
}

void VR_LanguageDoubleButton::HandleOverRight(eng::Vec3) {
  eng::StartGazeSelection(*this, rightClick_, selectionFillRoutine, [self = eng::Ref<VR_LanguageDoubleButton>(this)] {
    if (VR_LanguageDoubleButton* b = self.get()) b->OnClickRight();
  });
}

void VR_LanguageDoubleButton::HandleOutRight() { eng::EndGazeSelection(*this, rightClick_, selectionFillRoutine); }

void VR_LanguageDoubleButton::HandleOverLeft(eng::Vec3) {
  eng::StartGazeSelection(*this, leftClick_, selectionFillRoutine, [self = eng::Ref<VR_LanguageDoubleButton>(this)] {
    if (VR_LanguageDoubleButton* b = self.get()) b->OnClickLeft();
  });
}

void VR_LanguageDoubleButton::HandleOutLeft() { eng::EndGazeSelection(*this, leftClick_, selectionFillRoutine); }

void VR_LanguageDoubleButton::OnClickRight() {
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  Apply(StepLanguage(currentValue, stepOnCliK, maxValue));
}

void VR_LanguageDoubleButton::OnClickLeft() {
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  Apply(StepLanguage(currentValue, -stepOnCliK, maxValue));
}

void VR_LanguageDoubleButton::Apply(int value) {
  currentValue = value;
  ReportLanguage(value, _onClickAction, _onRefresh, text);
}

void VR_LanguageDoubleButton::Initialize(ActionLabel callback, float) {
  currentValue = CurrentLanguageIndex(currentValue);
  _onRefresh.push_back(std::move(callback));
  RefreshLanguageLabel(_onRefresh, text);
}

void VR_LanguageDoubleButton::Initialize(Action) {
  throw NotImplementedError("VR_LanguageDoubleButton::Initialize()");
}
void VR_LanguageDoubleButton::Initialize(ActionFloat) {
  throw NotImplementedError("VR_LanguageDoubleButton::Initialize(float)");
}
void VR_LanguageDoubleButton::Initialize(ActionBool) {
  throw NotImplementedError("VR_LanguageDoubleButton::Initialize(bool)");
}

}  // namespace aed
