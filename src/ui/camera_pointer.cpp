/*
 * Each update casts a ray along the view, reports a change of the object hit as exit and enter
 * messages, then sends a click if the trigger fired. Send addresses _gazedAtObject, so the exit
 * must go out before that is replaced.
 */
#include "ui/camera_pointer.h"

#include "engine/engine.h"
#include "engine/ui_input.h"
#include "ui/pointer_messages.h"
#include "ui/world_canvas_raycast.h"

namespace aed {

void CameraPointer::Update() {
  const eng::Vec3 origin = transform().position();
  const eng::Vec3 forward = transform().Forward();
  eng::Object* hit =
      raycast ? raycast(origin, forward, _maxDistance) : WorldCanvasRaycast(engine(), origin, forward, _maxDistance);
  if (!hit) {
    Send("OnPointerExit");
    _gazedAtObject.reset();
  } else if (_gazedAtObject.get() != hit) {
    Send("OnPointerExit");
    _gazedAtObject = hit;
    Send("OnPointerEnter");
  }
  const bool trigger = triggerPressed ? triggerPressed() : TouchBegan();
  if (trigger) Send("OnPointerClick");
}

bool CameraPointer::TouchBegan() {
  const bool touching = eng::Input::touchCount() > 0;
  // Only the change from no touch to touch counts, so a held finger clicks once.
  const bool began = touching && !touching_;
  touching_ = touching;
  return began;
}

void CameraPointer::Send(const char* message) const {
  if (eng::Object* o = _gazedAtObject.get()) SendPointerMessage(*o, message);
}

}  // namespace aed
