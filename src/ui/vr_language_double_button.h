#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/gaze_selection.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// The viewer's language selector: two gaze halves, each driving the reticle
// as a gaze button does. Each click plays the viewer's click sound, cycles
// through the languages (wrapping at both ends), reports the new index and
// lets the page rewrite the label. Its gaze targets come from scene data.
class VR_LanguageDoubleButton : public eng::Component, public IUIElement_Label {
 public:
  eng::Ref<eng::GazeTarget> interactiveItemLeft;
  eng::Ref<eng::GazeTarget> interactiveItemRight;
  eng::Ref<eng::RichTextLabel> text;
  int currentValue = 0;
  int maxValue = 0;
  int stepOnCliK = 1;
  std::vector<ActionLabel> _onRefresh;
  std::vector<ActionInt> _onClickAction;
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

  // Adds the callback to those bound.
  void Initialize(ActionInt callback) override { _onClickAction.push_back(std::move(callback)); }
  // Starts at the current language, adds the refresh callback and runs every
  // refresh callback once; `value` is not used.
  void Initialize(ActionLabel callback, float value) override;
  // Not supported: raise NotImplementedError.
  void Initialize(Action callback) override;
  void Initialize(ActionFloat callback) override;
  void Initialize(ActionBool callback) override;

 private:
  void Apply(int value);

  eng::GazeSubscription left_, right_;
  eng::ListenerId leftClick_ = 0, rightClick_ = 0;
};

}  // namespace aed
