/*
 * Tracks the device's attitude by adding up small turns from the gyroscope's angular speeds. SDL's
 * sensor subsystem must be running before construction, or no sensor is opened and Update does
 * nothing.
 */
#include "platform/sdl/gyroscope.h"

#include <cmath>

namespace plat {

eng::Attitude Integrate(eng::Attitude q, float wx, float wy, float wz, double dt) {
  double speed = std::sqrt(double(wx) * wx + double(wy) * wy + double(wz) * wz);
  double angle = speed * dt;
  // Also keeps a zero speed out of the division below.
  if (angle <= 0) return q;
  // A quaternion holds half the angle: 2 rad/s for 0.5 s is a turn of 1, so the sine and cosine
  // are of 0.5.
  double s = std::sin(angle / 2) / speed;
  double dx = wx * s, dy = wy * s, dz = wz * s, dw = std::cos(angle / 2);
  // q * d: the turn is about the device's own axes.
  eng::Attitude r;
  r.w = float(q.w * dw - q.x * dx - q.y * dy - q.z * dz);
  r.x = float(q.w * dx + q.x * dw + q.y * dz - q.z * dy);
  r.y = float(q.w * dy - q.x * dz + q.y * dw + q.z * dx);
  r.z = float(q.w * dz + q.x * dy - q.y * dx + q.z * dw);
  // Renormalised so rounding errors don't build up over many updates.
  float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (n > 0) r = {r.x / n, r.y / n, r.z / n, r.w / n};
  return r;
}

Gyroscope::Gyroscope() {
  if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) return;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO && (sensor_ = SDL_SensorOpen(i))) break;
}

Gyroscope::~Gyroscope() {
  if (sensor_) SDL_SensorClose(sensor_);
}

void Gyroscope::Update(double dt) {
  if (!sensor_) return;
  float w[3] = {0, 0, 0};
  // A failed read leaves the attitude as it was.
  if (SDL_SensorGetData(sensor_, w, 3) == 0) attitude_ = Integrate(attitude_, w[0], w[1], w[2], dt);
}

}  // namespace plat
