/*
 * Links an answer object to gaze input: Awake looks up its triggers, enabling subscribes to the
 * gaze target, and hovering starts a selection whose callback reaches OnClick.
 */
#include "experience/answer.h"

#include "base/debug_manager.h"
#include "engine/log.h"

namespace aed {

void Answer::Awake() {
  eng::Log::Info("AWAKE : " + name());
  interactiveItem = GetComponent<eng::GazeTarget>();
  btn = GetComponent<eng::UiButton>();
  isVRInteraction = static_cast<bool>(interactiveItem);
  if (!btn && !isVRInteraction && debug && debug->isDebugOn)
    eng::Log::Error("Wrong Answer Settings! no button trigger");
}

void Answer::OnEnable() {
  // Uses the target found in Awake, so the lookup has to come first.
  subscription_.Subscribe(interactiveItem.get(), this, &Answer::HandleOver, &Answer::HandleOut, &Answer::HandleClick);
}

void Answer::OnDisable() { subscription_.Unsubscribe(); }

void Answer::HandleOver(eng::Vec3) {
  // The callback holds a Ref, not a bare this, and does nothing once the answer is gone.
  eng::StartGazeSelection(*this, reticleClick_, selectionFillRoutine, [self = eng::Ref<Answer>(this)] {
    if (Answer* a = self.get()) a->OnClick();
  });
}

void Answer::HandleOut() { eng::EndGazeSelection(*this, reticleClick_, selectionFillRoutine); }

}  // namespace aed
