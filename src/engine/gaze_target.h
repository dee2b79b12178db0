#pragma once
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace eng {

// What the viewer's gaze drives on a world-canvas control: over when the gaze
// comes onto it (with the point it meets, in the scene), out when it leaves,
// and click from the viewer's own input. The gaze caster raises over and out;
// a control subscribes while it is active.
class GazeTarget : public Component {
 public:
  Event<Vec3> onOver;
  Event<> onOut;
  Event<> onClick;

  // Active, enabled and interactable in every group above: only then can the
  // gaze rest on it or click it.
  bool IsGazeable() const;
  bool IsOver() const { return over_; }
  // Where the gaze meets it now (while over), else where it last did.
  Vec3 GazePoint() const { return point_; }

  void RaiseOver(Vec3 point);
  // The gaze stays on it and meets it at a new point.
  void MoveGaze(Vec3 point) { point_ = point; }
  void RaiseOut();
  // False, and nothing raised, when it is not gazeable.
  bool RaiseClick();

  void OnDisable() override { over_ = false; }

 private:
  bool over_ = false;
  Vec3 point_{};
};

// The gaze target that takes the gaze on an object: its own, or the nearest
// above it (a label inside a button). Null when there is none.
GazeTarget* GazeTargetFor(Object& object);

}  // namespace eng
