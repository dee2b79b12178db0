#pragma once
#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace aed {

// The viewer's pointer: a ray from the camera along its view tells the
// object looked at when the gaze enters and leaves it, and passes the
// viewer's trigger on to it as a click.
class CameraPointer : public eng::Component {
 public:
  static constexpr float _maxDistance = 10;

  eng::Ref<eng::Object> _gazedAtObject;

  // What the ray meets; the world canvases unless replaced.
  std::function<eng::Object*(eng::Vec3 origin, eng::Vec3 direction, float maxDistance)> raycast;
  // The viewer's trigger this frame; unless replaced, a touch that began this
  // frame (the viewer's button presses the screen).
  std::function<bool()> triggerPressed;

  void Update() override;

 private:
  bool TouchBegan();
  void Send(const char* message) const;

  bool touching_ = false;
};

}  // namespace aed
