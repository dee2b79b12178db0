#pragma once
#include "engine/device.h"

namespace plat::web {

// The attitude of a phone from the browser's deviceorientation angles, in
// degrees (the rotation from the earth's frame, z up, to the device's:
// alpha about z, then beta about the new x, then gamma about the new y), as
// the screen shows it: turned back by the screen's orientation angle (0 for
// portrait, 90 for landscape with the top to the left), so that the device's
// x stays the screen's right.
eng::Attitude AttitudeOfOrientation(double alpha, double beta, double gamma, double screenAngle);

// The phone's orientation sensor through deviceorientation on the page's
// window. Reporting() once an event with angles has come (a desktop browser
// sends none, or one without angles). Browsers that ask the user first
// (DeviceOrientationEvent.requestPermission) are asked on the first tap, the
// only moment they allow it. Starts on the first use; main thread only.
class OrientationSensor {
 public:
  static OrientationSensor& Instance();

  bool Reporting() const { return reporting_; }
  // The last attitude, for the screen's orientation now; upright before any.
  eng::Attitude attitude() const;
  // Handler of the page's event (public for the callback).
  void Note(double alpha, double beta, double gamma);

 private:
  OrientationSensor();

  bool reporting_ = false;
  double alpha_ = 0, beta_ = 90, gamma_ = 0;
};

}  // namespace plat::web
