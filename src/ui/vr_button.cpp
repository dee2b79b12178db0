#include "ui/vr_button.h"

#include "audio/audio_manager.h"
#include "engine/log.h"

namespace aed {

void VR_Button::OnClick() {
  if (!_onClickAction) {
    eng::Log::Error("No Action Assigned ! objName = " + name());
    return;
  }
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  // The callback may replace itself (a page binding again): run a copy.
  const Action action = _onClickAction;
  action();
}

}  // namespace aed
