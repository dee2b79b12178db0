#include "ui/rotate.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace aed {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

}  // namespace

eng::Vec3 EulerAngles(eng::Quat q) {
  // Quat::Euler is Ry * Rx * Rz; read the angles back from its matrix.
  const float m02 = 2 * (q.x * q.z + q.w * q.y);
  const float m12 = 2 * (q.y * q.z - q.w * q.x);
  const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float m10 = 2 * (q.x * q.y + q.w * q.z);
  const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(m12) < 0.9999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis.
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {Wrap360(x * kDegrees), Wrap360(y * kDegrees), Wrap360(z * kDegrees)};
}

void Rotate::Start() { angle = EulerAngles(transform().rotation()); }

void Rotate::Update() {
  angle.y = Wrap360(angle.y + kDegreesPerSecond * static_cast<float>(engine().deltaTime()));
  transform().SetRotation(eng::Quat::Euler(angle.x, angle.y, angle.z));
  engine().RequestFrame();  // it turns every frame
}

}  // namespace aed
