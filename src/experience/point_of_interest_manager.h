#pragma once
#include <array>
#include <string>

#include "base/debug_manager.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// Owns the point-of-interest target: the experience flow moves it, while the
// video plays, to the point whose time window is open, and says through
// isActive whether one is. Sits on the camera's object.
class PointOfInterestManager : public eng::Component {
 public:
  // The live manager; empty once its scene has gone.
  static eng::Ref<PointOfInterestManager> i;

  eng::Ref<eng::UiImage> img;
  eng::Ref<eng::Object> target;  // placed in its parent's space
  eng::Ref<eng::Object> arrow_Right, arrow_Left, arrowTop, arrowBottom;
  eng::Ref<eng::Camera> mainCamera;
  std::string d;
  bool isActive = false;
  // The debug switch: the target is drawn only while it is on.
  eng::Ref<DebugManager> debug;

  // The target's local position (a point of interest's TargetPosition).
  void setupTarget(std::array<float, 3> pos);
  void setupTarget(eng::Vec3 pos);

  void Awake() override;
  void OnGUI() override;
  bool Debugging() const { return debug && debug->isDebugOn; }
};

// The debug label both point helpers draw in debugging mode.
void DrawPointDebugLabel(const std::string& text, bool debugging);

}  // namespace aed
