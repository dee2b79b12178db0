/*
 * Serves the driver's gaze requests by putting a scripted gaze in place of the head as the source
 * that the scene's gaze caster follows. Both gaze requests look the caster up afresh, make it
 * follow the script, set where to look and then refresh it, so the new gaze counts at once. Click
 * bypasses the caster and goes straight to the object's gaze target.
 */
#include "app/driver/gaze_hook.h"

#include <string>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/gaze_caster.h"
#include "engine/gaze_target.h"
#include "engine/world_canvas_raycast.h"

namespace aed::driver {

namespace {

std::string Quoted(const eng::Object& o) { return "\"" + o.Path() + "\""; }

}  // namespace

GazeHook::GazeHook(eng::Engine& engine) : engine_(engine) { Script(); }

eng::ScriptedGaze* GazeHook::Script() {
  // Reuses the one script while the reference is live; the holder is kept through scene loads so
  // the gaze outlasts them.
  if (eng::ScriptedGaze* s = script_.get()) return s;
  eng::Object* holder = engine_.CreateObject("ScriptedGaze");
  engine_.DontDestroyOnLoad(holder);
  script_ = holder->AddComponent<eng::ScriptedGaze>();
  return script_.get();
}

HookResult GazeHook::SetGaze(eng::Object* target) {
  eng::GazeCaster* caster = engine_.FindComponent<eng::GazeCaster>();
  if (!caster) return HookResult::NotMine();
  // Checked before anything is changed, so a refused request leaves the earlier gaze in place.
  if (target && !eng::GazeTargetFor(*target)) return HookResult::Failed(Quoted(*target) + " has no gaze target");
  eng::ScriptedGaze* script = Script();
  caster->Follow(script);
  script->RestOn(target);
  caster->Refresh();
  return HookResult::Done();
}

HookResult GazeHook::HoldGaze(eng::Object& target) {
  eng::GazeCaster* caster = engine_.FindComponent<eng::GazeCaster>();
  if (!caster) return HookResult::NotMine();
  const eng::Object* camera = eng::FindMainCamera(engine_);
  if (!camera) return HookResult::Failed("no camera to look from");
  const std::optional<eng::Vec3> point = eng::WorldPointOnRect(target, {0.5f, 0.5f});
  if (!point) return HookResult::Failed(Quoted(target) + " is not on a world canvas");
  const eng::Transform& head = camera->transform();
  eng::ScriptedGaze* script = Script();
  caster->Follow(script);
  // The world offset is turned into the head's own frame, so the held direction is relative to the
  // head.
  script->HoldStill(head.rotation().Inverse() * (*point - head.position()));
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
