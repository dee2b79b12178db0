#pragma once
#include <array>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "flow/wiring.h"

namespace aed {

// What the guide shows this frame.
struct GuideDecision {
  enum class Kind { None, Marker, EdgeArrow };
  Kind kind = Kind::None;
  eng::Vec2 position{};    // screen pixels from the bottom left
  float angleDegrees = 0;  // edge arrow: 0 points right, 90 up
  friend bool operator==(const GuideDecision&, const GuideDecision&) = default;
};

// Where a point projected to `screen` (x, y pixels from the bottom left, z
// depth; see Camera::WorldToScreenPoint) should be shown on a width x height
// screen: a marker where it lies when it is in front and at least `margin`
// pixels inside the edges, else an arrow `margin` pixels inside the edge in
// its direction from the centre. A point behind the viewer gets its arrow on
// the left or right edge (turning round is the way there).
GuideDecision DecideGuide(eng::Vec3 screen, int width, int height, float margin);

// The nearest of eight arrow pictures (0 right, then every 45 degrees
// anticlockwise) for a direction.
int ArrowPictureIndex(float angleDegrees);

// Helps the trainee find the point of interest in phone mode: while its
// window is open and the video plays, a soft marker on the phone canvas where
// the point lies, or an arrow at the screen edge towards it when it is out of
// view. Off when the configuration turns it off and in debugging mode, where
// the debug target shows instead (a dot where the target is, whenever its
// mesh renderer is on). Sits on a full-screen object of the phone canvas,
// under the pages.
class PointOfInterestGuide : public eng::Component {
 public:
  static constexpr float kMarkerSize = 250;  // canvas units
  static constexpr float kArrowSize = 180;
  static constexpr float kDebugDotSize = 60;
  static constexpr float kEdgeGap = 16;  // screen pixels between arrow and edge
  static const std::array<const char*, 8> kArrowPictures;

  bool enabledByConfig = true;
  eng::Ref<eng::Object> marker;
  eng::Ref<eng::Object> arrow;
  eng::Ref<eng::Object> debugDot;
  // The device mode and the debug switch.
  Wiring wiring;

  GuideDecision last;     // the trainee's marker or arrow
  GuideDecision lastDot;  // the debug target's dot (Marker or None)

  void Awake() override;
  void LateUpdate() override;

  GuideDecision DecideTrainee() const;
  GuideDecision DecideDebugDot() const;

 private:
  float PixelsPerUnit() const;
  void Place(const eng::Ref<eng::Object>& o, const GuideDecision& decision, float pixelsPerUnit);
};

}  // namespace aed
