/*
 * Connects gaze controls to the scene's one reticle: over replaces its click listeners and starts
 * a fill on the control, and out takes both back.
 */
#include "engine/gaze_selection.h"

#include "engine/engine.h"
#include "engine/gaze_reticle.h"

namespace eng {

void GazeSubscription::Unsubscribe() {
  if (GazeTarget* t = target_.get()) {
    t->onOver.RemoveListener(over_);
    t->onOut.RemoveListener(out_);
    t->onClick.RemoveListener(click_);
  }
  target_.reset();
}

void StartGazeSelection(Component& owner, ListenerId& reticleClick, RoutineHandle& fill, std::function<void()> click) {
  GazeReticle* reticle = GazeReticle::Find(owner.engine());
  if (!reticle) return;
  reticle->ClearClickListeners();
  reticleClick = reticle->AddClickListener(std::move(click));
  fill = owner.StartRoutine(reticle->FillRadial());
}

void EndGazeSelection(const Component& owner, ListenerId reticleClick, RoutineHandle fill) {
  GazeReticle* reticle = GazeReticle::Find(owner.engine());
  if (!reticle) return;
  // This comes before the radial check, so the listener goes even when the fill has already ended.
  reticle->RemoveClickListener(reticleClick);
  if (!reticle->IsRadialActive()) return;
  if (fill) owner.engine().routines().Stop(fill);
  reticle->HideRadial();
}

}  // namespace eng
