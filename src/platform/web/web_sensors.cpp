#include "platform/web/web_sensors.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/log.h"
#include "engine/math.h"

namespace plat::web {

namespace {

// clang-format off
// The screen's turn in degrees; 0 where the browser does not say.
EM_JS(double, WebScreenAngle, (), {
  if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
  return typeof window.orientation === 'number' ? window.orientation : 0;
});

// Where the browser keeps the sensor behind the user's consent, the first tap
// asks for it (a later frame cannot: the browser wants the tap itself).
EM_JS(void, WebAskOrientationOnTap, (), {
  if (typeof DeviceOrientationEvent === 'undefined' || typeof DeviceOrientationEvent.requestPermission !== 'function')
    return;
  const ask = () => {
    window.removeEventListener('touchend', ask, true);
    window.removeEventListener('click', ask, true);
    DeviceOrientationEvent.requestPermission()
        .then((answer) => { if (answer !== 'granted') console.warn('aed360: the orientation sensor was refused'); })
        .catch((e) => console.warn('aed360: the orientation sensor could not be asked for: ' + e));
  };
  window.addEventListener('touchend', ask, true);
  window.addEventListener('click', ask, true);
});
// clang-format on

EM_BOOL OnOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
  static_cast<OrientationSensor*>(user)->Note(e->alpha, e->beta, e->gamma);
  return EM_FALSE;
}

}  // namespace

eng::Attitude AttitudeOfOrientation(double alpha, double beta, double gamma, double screenAngle) {
  const eng::Quat q = eng::Quat::AngleAxis(float(alpha), {0, 0, 1}) * eng::Quat::AngleAxis(float(beta), {1, 0, 0}) *
                      eng::Quat::AngleAxis(float(gamma), {0, 1, 0}) *
                      eng::Quat::AngleAxis(float(-screenAngle), {0, 0, 1});
  return {q.x, q.y, q.z, q.w};
}

OrientationSensor& OrientationSensor::Instance() {
  static OrientationSensor* sensor = new OrientationSensor;  // the page's, for as long as it is open
  return *sensor;
}

OrientationSensor::OrientationSensor() {
  if (emscripten_set_deviceorientation_callback(this, EM_FALSE, &OnOrientation) != EMSCRIPTEN_RESULT_SUCCESS)
    eng::Log::Info("web: this browser has no orientation sensor");
  WebAskOrientationOnTap();
}

void OrientationSensor::Note(double alpha, double beta, double gamma) {
  // A browser without the sensor, or one whose page was just resized, sends
  // events with null angles (zeros here, NaN in some): that is no attitude,
  // and never replaces the last one. No sensor reads exactly zero thrice.
  if (!std::isfinite(alpha) || !std::isfinite(beta) || !std::isfinite(gamma)) return;
  if (alpha == 0 && beta == 0 && gamma == 0) return;
  if (!reporting_) eng::Log::Info("web: the orientation sensor reports");
  reporting_ = true;
  alpha_ = alpha;
  beta_ = beta;
  gamma_ = gamma;
}

eng::Attitude OrientationSensor::attitude() const {
  if (!reporting_) return eng::kUprightAttitude;
  return AttitudeOfOrientation(alpha_, beta_, gamma_, WebScreenAngle());
}

}  // namespace plat::web
