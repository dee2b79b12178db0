#pragma once
#include <functional>
#include <string>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "flow/wiring.h"

namespace aed {

// In viewer mode, while a question waits for its answer, arrows tell the
// user which way to turn to find the question (its `target`) until the gaze
// is on it. Sits on the camera's object.
class PointQuestion : public eng::Component {
 public:
  eng::Ref<eng::UiImage> img;
  eng::Ref<eng::Object> target;
  eng::Ref<eng::Object> arrow_Right, arrow_Left, arrowTop, arrowBottom;
  eng::Vec3 offset{};
  eng::Ref<eng::Camera> camera;
  std::string d;

  // Whether the question's answer time runs; unset: the registered question
  // page's timer.
  std::function<bool()> questionWaiting;
  // The device mode, the scene's flow and the debug switch.
  Wiring wiring;

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  // One frame's decision once the conditions hold (exposed for tests).
  void Point();

 private:
  bool ShouldAct() const;
  void ShowOnly(eng::Object* arrow);
  void SetImage(bool enabled);
};

}  // namespace aed
