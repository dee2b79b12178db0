/*
 * Records whether and where the gaze rests on a control, raises its events, and finds the target
 * answering for an object.
 */
#include "engine/gaze_target.h"

#include "engine/ui.h"

namespace eng {

bool GazeTarget::IsGazeable() const {
  return isActiveAndEnabled() && !IsPendingDestroy() && UiGroup::EffectiveInteractable(object());
}

void GazeTarget::RaiseOver(Vec3 point) {
  over_ = true;
  point_ = point;
  onOver.Invoke(point);
}

void GazeTarget::RaiseOut() {
  over_ = false;
  onOut.Invoke();
}

bool GazeTarget::RaiseClick() {
  if (!IsGazeable()) return false;
  onClick.Invoke();
  return true;
}

GazeTarget* GazeTargetFor(Object& object) {
  for (Object* o = &object; o; o = o->parent()) {
    if (GazeTarget* t = o->GetComponent<GazeTarget>(); t && t->enabled()) return t;
    // The canvas's own object is checked before the walk stops, so a target on it counts but one
    // above it does not.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace eng
