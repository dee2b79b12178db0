#pragma once
#include "base/debug_manager.h"
#include "engine/component.h"
#include "engine/gaze_selection.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace aed {

// On an answer button: finds the button's triggers when it wakes (a touch
// button, a gaze target) and reports a button with neither when debugging is
// on. While the gaze rests on a viewer answer it drives the reticle's fill,
// which shows how long to keep looking; the answer itself is chosen by the
// button's own control.
class Answer : public eng::Component {
 public:
  bool isVRInteraction = false;
  eng::Ref<eng::UiButton> btn;
  eng::Ref<eng::GazeTarget> interactiveItem;
  eng::RoutineHandle selectionFillRoutine;
  // The debug switch: a button-less answer is an error only while it is on.
  eng::Ref<DebugManager> debug;

  virtual void OnClick() {}
  void HandleOver(eng::Vec3 point);
  void HandleOut();
  void HandleClick() { OnClick(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::GazeSubscription subscription_;
  eng::ListenerId reticleClick_ = 0;
};

}  // namespace aed
