#include "app/drag_look.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/ui_input.h"

namespace aed {

void DragLook::Update() {
  if (eng::Input::touchCount() <= 0) return;
  const eng::Vec2 delta = eng::Input::touchDelta();
  if (delta.x == 0 && delta.y == 0) return;
  const int height = engine().device().ScreenHeight();
  if (height <= 0) return;
  const float degreesPerPixel = degreesPerScreenHeight / float(height);
  // Dragging the picture right turns the view left; dragging it up (y up)
  // turns the view down.
  yaw_ = std::remainder(yaw_ - delta.x * degreesPerPixel, 360.0f);
  pitch_ = std::clamp(pitch_ + delta.y * degreesPerPixel, -kMaxPitchDegrees, kMaxPitchDegrees);
  transform().SetRotation(eng::Quat::Euler(pitch_, yaw_, 0));
}

}  // namespace aed
