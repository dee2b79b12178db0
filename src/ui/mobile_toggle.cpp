/*
 * Listens for changes of an engine toggle from Awake on and passes each new state to the bound
 * callbacks in binding order.
 */
#include "ui/mobile_toggle.h"

#include "audio/audio_manager.h"
#include "engine/log.h"

namespace aed {

void Mobile_Toggle::Awake() {
  eng::Log::Info("AWAKE : " + name());
  if (autoReferenced) toggle = GetComponent<eng::UiToggle>();
  if (!toggle) {
    eng::Log::Error("Toggle not found! objName = " + name());
    return;
  }
  toggle->onValueChanged.AddListener([self = eng::Ref<Mobile_Toggle>(this)](bool value) {
    if (self) self->OnClick(value);
  });
}

void Mobile_Toggle::Initialize(ActionBool callback, bool startValue) {
  // Without a toggle the start value is dropped, yet the callback is still bound.
  if (eng::UiToggle* t = toggle.get()) t->SetIsOn(startValue);
  _onClickAction.push_back(std::move(callback));
}

void Mobile_Toggle::OnClick(bool value) {
  if (_onClickAction.empty()) {
    eng::Log::Error("No Action Assigned ! objName = " + name());
    return;
  }
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  // Runs over a copy, since a callback that binds another may reallocate the list.
  const std::vector<ActionBool> actions = _onClickAction;
  for (const ActionBool& action : actions)
    if (action) action(value);
}

}  // namespace aed
