/*
 * Takes each frame's share of the speed off a kept angle, 300 degrees per second over 0.1 s being
 * 30, and sets the result as the rotation about z.
 */
#include "ui/turn_in_plane.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/math.h"

namespace aed {

void TurnInPlane::Update() {
  // fmod holds the angle within one turn, so float precision does not fade over a long run.
  angle_ = std::fmod(angle_ - degreesPerSecond * static_cast<float>(engine().deltaTime()), 360.0f);
  transform().localRotation = eng::Quat::AngleAxis(angle_, {0, 0, 1});
  engine().RequestFrame();  // it turns every frame
}

}  // namespace aed
