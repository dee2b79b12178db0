#pragma once
#include "engine/gaze_selection.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "ui/language_double_button_base.h"

namespace aed {

// The viewer's language selector: two gaze halves, each driving the reticle
// as a gaze button does. Each click plays the viewer's click sound, cycles
// through the languages (wrapping at both ends), reports the new index and
// lets the page rewrite the label. Its gaze targets come from scene data.
class VR_LanguageDoubleButton : public LanguageDoubleButtonBase {
 public:
  eng::Ref<eng::GazeTarget> interactiveItemLeft;
  eng::Ref<eng::GazeTarget> interactiveItemRight;
  eng::RoutineHandle selectionFillRoutine;

  // The creation step: the range of languages, starting at the current one.
  void Awake() override;
  virtual void OnClickRight();
  virtual void OnClickLeft();
  virtual void HandleOverRight(eng::Vec3 point);
  virtual void HandleOutRight();
  virtual void HandleOverLeft(eng::Vec3 point);
  virtual void HandleOutLeft();

  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::GazeSubscription left_, right_;
  eng::ListenerId leftClick_ = 0, rightClick_ = 0;
};

}  // namespace aed
