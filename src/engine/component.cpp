/*
 * Passes a component's requests on to its engine, which files routines and timed calls under their
 * owner so that they can be cancelled together.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

Component::~Component() { EndLife(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before Awake or on an inactive object just the flag changes; the engine is told nothing, so no
  // enable or disable work happens here.
  if (!awoken_ || !object_->activeInHierarchy()) return;
  if (value)
    engine().EnableComponent(this);
  else
    engine().DisableComponent(this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->activeInHierarchy()) {
    Log::Warn("Routine not started: object '" + object_->name() + "' is inactive");
    return {};
  }
  return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { engine().routines().Stop(handle); }
void Component::StopAllRoutines() { engine().routines().StopOwnedBy(this); }
void Component::Invoke(double seconds, std::function<void()> fn) { engine().Invoke(this, seconds, std::move(fn)); }
void Component::CancelInvokes() { engine().CancelInvokes(this); }

}  // namespace eng
