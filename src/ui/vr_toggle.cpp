/*
 * Binds a gaze control to a toggle found at creation. A click needs at least one bound callback
 * and a live toggle before it plays the sound, flips the state and reports it.
 */
#include "ui/vr_toggle.h"

#include "audio/audio_manager.h"
#include "engine/log.h"

namespace aed {

void VR_Toggle::Awake() {
  if (autoReferenced) toggle = GetComponent<eng::UiToggle>();
  if (!toggle) eng::Log::Error("Toggle not found! objName = " + name());
  WarnWithoutTarget();
}

void VR_Toggle::Initialize(ActionBool callback, bool startValue) {
  if (eng::UiToggle* t = toggle.get()) t->SetIsOn(startValue);
  _onClickActionBool.push_back(std::move(callback));
}

void VR_Toggle::OnClick() {
  if (_onClickActionBool.empty()) {
    eng::Log::Error("No Action Assigned ! objName = " + name());
    return;
  }
  eng::UiToggle* t = toggle.get();
  if (!t) return;  // reported as it woke
  AudioManager::PlayAudioClip(SoundNameT::VrButtonClick);
  t->SetIsOn(!t->isOn());
  // Read back from the toggle, so callbacks get the state it really holds.
  const bool value = t->isOn();
  // A copy, because a callback that binds another would grow the vector and invalidate this loop;
  // the newcomer first runs on the next click.
  const std::vector<ActionBool> actions = _onClickActionBool;
  for (const ActionBool& action : actions)
    if (action) action(value);
}

}  // namespace aed
