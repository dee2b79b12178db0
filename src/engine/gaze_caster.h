#pragma once
#include <cstdint>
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

// A gaze placed by a script instead of the head. It either rests on one
// object (until told otherwise) at the centre of its rect, and meets nothing
// while that object cannot be gazed at; or it holds still as a head would,
// along a fixed direction of the main camera, and meets whatever comes and
// goes there. With one in the run, every gaze caster follows it instead of
// casting the head's own ray.
class ScriptedGaze : public Component {
 public:
  void RestOn(Object* object);
  // Looks along `direction` of the main camera (its own axes) from now on.
  void HoldStill(Vec3 direction);
  Object* RestingOn() const { return object_.get(); }
  GazeHit Hit(float maxDistance = 100) const;
  // Counts the script's moves: the gaze is moved only by these.
  uint64_t Moves() const { return moves_; }

 private:
  Ref<Object> object_;
  std::optional<Vec3> still_;
  uint64_t moves_ = 0;
};

// The viewer's gaze, once a frame after the updates: a ray from the main
// camera along its forward (the point between the eyes; the camera follows the
// head) against the world canvases' gaze targets that are active and
// interactable. When the gaze moves onto a target, the previous one gets out
// and the new one over with the point. A target that comes under a gaze that
// did not move onto it (a page switched, a pop-up opened, a control placed
// there) is held instead: it gets no over until the gaze has left it once, so
// a still head presses nothing that appears under it. The reticle (on this
// object, or the scene's) learns what the ray hits.
class GazeCaster : public Component {
 public:
  float maxDistance = 100;
  // The viewer's trigger this frame (its button presses the screen): a click
  // of the target looked at. Unset, nothing clicks but the reticle.
  std::function<bool()> triggerPressed;

  GazeTarget* Current() const { return current_.get(); }
  // The target under the gaze is held: it came there without the gaze moving.
  bool IsHeld() const { return held_ && current_; }
  // Where the gaze is now, without raising anything.
  GazeHit Sample();
  // Looks again at once (after a script moved the gaze).
  void Refresh();
  // From now on the gaze is where the script puts it (null: the head's again);
  // what it rests on when first followed came there without a move.
  void Follow(ScriptedGaze* script);

  // The reticle and a script already in the run are found as it wakes, or
  // else before its first frame.
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Ray {
    Vec3 origin, direction;
  };
  std::optional<Ray> CameraRay();
  GazeHit Cast(const Ray& ray) const;
  // Whether the gaze moved onto `hit`'s target, rather than the target
  // coming under it: by the script's moves, or, for the head, whether the
  // last frame's ray would meet it now too.
  bool MovedOnto(const GazeHit& hit) const;
  void Look();
  void Apply(const GazeHit& hit, bool moved);

  Ref<GazeTarget> current_;
  Ref<Object> camera_;
  Ref<GazeReticle> reticle_;
  Ref<ScriptedGaze> script_;
  uint64_t scriptMoves_ = 0;
  std::optional<Ray> lastRay_;
  bool held_ = false;
};

}  // namespace eng
