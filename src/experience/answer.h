#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace aed {

// On an answer button: finds the button's triggers when it wakes. On the
// viewer canvas it is where the gaze fill of the reticle is driven from.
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
