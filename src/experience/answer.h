#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace aed {

// On an answer button: finds the button's triggers when it wakes (a touch
// button; the viewer's gaze target once gaze input exists) and reports a
// button with neither when debugging is on.
class Answer : public eng::Component {
 public:
  bool isVRIneraction = false;
  eng::Ref<eng::UiButton> btn;
  eng::RoutineHandle selectionFillRoutine;

  virtual void OnClick() {}
  void HandleClick() { OnClick(); }

  void Awake() override;
};

}  // namespace aed
