#pragma once
#include <functional>
#include <optional>

#include "engine/component.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class GazeReticle;

// Where the gaze is in one frame: the target it rests on (if any, always
// gazeable), the point where it meets it, and what the ray is seen to hit.
struct GazeHit {
  GazeTarget* target = nullptr;
  Vec3 point{};
  std::optional<Vec3> surface;
};

// A gaze placed by a script instead of the head: it rests on one object
// (until told otherwise) at the centre of its rect, and meets nothing while
// that object cannot be gazed at. With one in the run, every gaze caster
// follows it and casts no ray.
class ScriptedGaze : public Component {
 public:
  void RestOn(Object* object) { object_ = object; }
  Object* RestingOn() const { return object_.get(); }
  GazeHit Hit() const;

 private:
  Ref<Object> object_;
};

// The viewer's gaze, once a frame after the updates: a ray from the main
// camera along its forward (the point between the eyes; the camera follows the
// head) against the world canvases' gaze targets that are active and
// interactable. When the target changes, the previous one gets out and the
// new one over with the point. The reticle (on this object, or the scene's)
// learns what the ray hits.
class GazeCaster : public Component {
 public:
  float maxDistance = 100;
  // The viewer's trigger this frame (its button presses the screen): a click
  // of the target looked at. Unset, nothing clicks but the reticle.
  std::function<bool()> triggerPressed;

  GazeTarget* Current() const { return current_.get(); }
  // Where the gaze is now, without raising anything.
  GazeHit Sample();
  // Looks again at once (after a script moved the gaze).
  void Refresh();
  // From now on the gaze is where the script puts it (null: the head's again).
  void Follow(ScriptedGaze* script) { script_ = script; }

  // The reticle and a script already in the run are found as it wakes, or
  // else before its first frame.
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  GazeHit CastFromCamera();
  void Apply(const GazeHit& hit);

  Ref<GazeTarget> current_;
  Ref<Object> camera_;
  Ref<GazeReticle> reticle_;
  Ref<ScriptedGaze> script_;
};

}  // namespace eng
