/*
 * Serves the driver's gaze and click requests through a ScriptedGaze object that the hook creates
 * and that scene casters are told to follow.
 */
#include "app/driver/gaze_hook.h"

#include <string>

#include "engine/engine.h"
#include "engine/gaze_caster.h"
#include "engine/gaze_target.h"

namespace aed::driver {

namespace {

std::string Quoted(const eng::Object& o) { return "\"" + o.Path() + "\""; }

}  // namespace

GazeHook::GazeHook(eng::Engine& engine) : engine_(engine) { Script(); }

eng::ScriptedGaze* GazeHook::Script() {
  // Made on first use and again if the reference has gone null.
  if (eng::ScriptedGaze* s = script_.get()) return s;
  eng::Object* holder = engine_.CreateObject("ScriptedGaze");
  engine_.DontDestroyOnLoad(holder);
  script_ = holder->AddComponent<eng::ScriptedGaze>();
  return script_.get();
}

HookResult GazeHook::SetGaze(eng::Object* target) {
  eng::GazeCaster* caster = engine_.FindComponent<eng::GazeCaster>();
  if (!caster) return HookResult::NotMine();
  // Checked before anything moves, so a refused request leaves the gaze where it was. A null
  // target skips the check.
  if (target && !eng::GazeTargetFor(*target)) return HookResult::Failed(Quoted(*target) + " has no gaze target");
  eng::ScriptedGaze* script = Script();
  // The new target is set before the refresh, so the caster picks it up at once.
  script->RestOn(target);
  caster->Follow(script);
  caster->Refresh();
  return HookResult::Done();
}

HookResult GazeHook::Click(eng::Object& target) {
  eng::GazeTarget* t = eng::GazeTargetFor(target);
  if (!t) return HookResult::Failed(Quoted(target) + " has no gaze target");
  if (!t->RaiseClick()) return HookResult::Failed(Quoted(target) + " is not interactable");
  return HookResult::Done();
}

}  // namespace aed::driver
