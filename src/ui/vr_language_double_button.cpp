/*
 * Joins two gaze targets into one selector over the language index. Enabling subscribes each half
 * with its own over, out and click handlers, and disabling drops both. Looking at a half starts
 * the reticle's fill with that half's click handler, and both click handlers end in the same Step,
 * with opposite signs.
 */
#include "ui/vr_language_double_button.h"

#include "audio/audio_manager.h"

namespace aed {

void VR_LanguageDoubleButton::Awake() {
  // Indices start at 0, so the highest is one below the count.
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
  // The halves share one fill routine but keep separate listener ids, so leaving a half must pass
  // the id that its own start was given.
  eng::StartGazeSelection(*this, rightClick_, selectionFillRoutine, &VR_LanguageDoubleButton::OnClickRight);
}

void VR_LanguageDoubleButton::HandleOutRight() { eng::EndGazeSelection(*this, rightClick_, selectionFillRoutine); }

void VR_LanguageDoubleButton::HandleOverLeft(eng::Vec3) {
  eng::StartGazeSelection(*this, leftClick_, selectionFillRoutine, &VR_LanguageDoubleButton::OnClickLeft);
}

void VR_LanguageDoubleButton::HandleOutLeft() { eng::EndGazeSelection(*this, leftClick_, selectionFillRoutine); }

void VR_LanguageDoubleButton::OnClickRight() {
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  Step(stepOnCliK);
}

void VR_LanguageDoubleButton::OnClickLeft() {
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  Step(-stepOnCliK);
}

}  // namespace aed
