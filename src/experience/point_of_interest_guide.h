#pragma once
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// What the guide shows this frame.
struct GuideDecision {
  enum class Kind { None, Marker, EdgeArrow };
  Kind kind = Kind::None;
  eng::Vec2 position{};  // screen pixels from the bottom left
  float angleDegrees = 0;  // edge arrow: 0 points right, 90 up
};

// Where a point projected to `screen` (x, y pixels from the bottom left, z
// depth; see Camera::WorldToScreenPoint) should be shown on a width x height
// screen: a marker where it lies when it is in view (inside `margin` pixels of
// the edges), else an arrow `margin` pixels inside the edge, pointing at it.
GuideDecision DecideGuide(eng::Vec3 screen, int width, int height, float margin);

// For the trainee in phone mode: while a point of interest's window is open,
// a soft marker on the phone canvas where the point is, or an arrow at the
// screen edge towards it when it is out of view. Off while debugging (the
// debug target shows then) and when the configuration turns it off.
class PointOfInterestGuide : public eng::Component {
 public:
  static constexpr float kEdgeMargin = 48;  // screen pixels

  bool enabledByConfig = true;
  eng::Ref<eng::Object> marker;  // on the phone canvas; its rect is placed
  eng::Ref<eng::Object> arrow;   // likewise, turned towards the point

  GuideDecision last;

  void Awake() override;
  void LateUpdate() override;

 private:
  GuideDecision Decide() const;
  void Show(const GuideDecision& decision);
};

}  // namespace aed
