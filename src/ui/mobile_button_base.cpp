/*
 * Finds the engine button at Awake and adds one click listener, which plays a sound and runs the
 * bound callbacks in binding order.
 */
#include "ui/mobile_button_base.h"

#include "audio/audio_manager.h"
#include "engine/log.h"

namespace aed {

void Mobile_ButtonBase::Awake() {
  if (autoReferenced) _UiButton = GetComponent<eng::UiButton>();
  if (!_UiButton) {
    eng::Log::Error("Button not found! objName = " + name());
    return;
  }
  // The reference is tested at each click, so OnClick is never called through an empty one.
  _UiButton->onClick.AddListener([self = eng::Ref<Mobile_ButtonBase>(this)] {
    if (self) self->OnClick();
  });
}

void Mobile_ButtonBase::OnClick() {
  if (_onClickAction.empty()) {
    eng::Log::Error("No Action Assigned ! objName = " + name());
    return;
  }
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  // A callback may bind further callbacks; they run from the next tap.
  const std::vector<Action> actions = _onClickAction;
  for (const Action& action : actions)
    if (action) action();
}

}  // namespace aed
