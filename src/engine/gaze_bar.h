#pragma once
#include "engine/component.h"
#include "engine/event.h"
#include "engine/gaze_selection.h"
#include "engine/gaze_target.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace eng {

// A bar on a world canvas set by gaze: the gaze target on its object drives
// the reticle as a button's does, and the completed fill calls OnClick, which
// can read where along the bar the gaze rests.
class GazeBar : public Component {
 public:
  // Where the bar starts: this object's place in the scene (the centre of its
  // rect on a world canvas), or (none) the middle of the left edge of the
  // bar's own rect.
  Ref<Object> startPoint;
  // The bar's length in scene metres; 0 takes the width of its own rect.
  float width = 0;
  // Drawn at the fill fraction.
  Ref<UiImage> fillImage;

  Vec3 StartPointPosition() const;
  float Width() const;
  // Where the gaze last met the bar (its over event, then wherever it rests).
  Vec3 LastGazePoint() const;
  // The fraction 0..1 of the bar between its start and the point.
  float FractionAt(Vec3 point) const;
  void DrawFill(float fraction);
  float Fill() const { return fill_; }

  // What a completed fill or the gaze target's own click does.
  virtual void OnClick() {}
  virtual void HandleOver(Vec3 point);
  virtual void HandleOut();

  // The gaze target on the bar's own object, taken as it wakes.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Ref<GazeTarget> interactiveItem;
  RoutineHandle selectionFillRoutine;

 private:
  void HandleClick() { OnClick(); }

  GazeSubscription subscription_;
  ListenerId reticleClick_ = 0;
  Vec3 lastGazePoint_{};
  float fill_ = 0;
};

}  // namespace eng
