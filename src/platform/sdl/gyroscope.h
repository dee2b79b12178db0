#pragma once
#include <SDL.h>

#include "engine/device.h"

namespace plat {

// The machine's gyroscope through SDL's sensor API, integrated into an
// attitude. Absent on most desktops; then Present() is false.
class Gyroscope {
 public:
  Gyroscope();
  ~Gyroscope();
  Gyroscope(const Gyroscope&) = delete;
  Gyroscope& operator=(const Gyroscope&) = delete;

  bool Present() const { return sensor_ != nullptr; }
  // Reads the angular speed and turns the attitude by it over dt seconds.
  void Update(double dt);
  eng::Attitude attitude() const { return attitude_; }
  // The sensor has no absolute reference: it starts as held upright.
  void Reset() { attitude_ = eng::kUprightAttitude; }

 private:
  SDL_Sensor* sensor_ = nullptr;
  eng::Attitude attitude_ = eng::kUprightAttitude;
};

// Turns an attitude by an angular velocity (radians per second about the
// device's own axes) held for dt seconds.
eng::Attitude Integrate(eng::Attitude q, float wx, float wy, float wz, double dt);

}  // namespace plat
