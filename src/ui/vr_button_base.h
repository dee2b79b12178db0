#pragma once
#include "engine/component.h"
#include "engine/gaze_selection.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace aed {

// A control on the viewer canvas operated by gaze: looking at it starts the
// reticle's fill, the completed fill (or the gaze target's own click) calls
// OnClick, and looking away before that stops the fill. It listens to its
// gaze target only while active, so a hidden control cannot be clicked.
class VR_ButtonBase : public eng::Component {
 public:
  bool autoReferenced = true;  // take the gaze target from this object at creation
  eng::Ref<eng::GazeTarget> interactiveItem;
  eng::RoutineHandle selectionFillRoutine;

  // The creation step.
  void Awake() override;
  virtual void OnClick() {}
  virtual void HandleOver(eng::Vec3 point);
  virtual void HandleOut();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A control nothing can look at is a fault of the scene data.
  void WarnWithoutTarget() const;

 private:
  void HandleClick() { OnClick(); }

  eng::GazeSubscription subscription_;
  eng::ListenerId reticleClick_ = 0;
};

}  // namespace aed
