#pragma once
#include <string>

namespace eng {

// The optics of a phone-in-headset viewer, which the stereo view is drawn
// for. Distances in metres on the phone's screen; the lenses' radial
// distortion r' = r(1 + k1 r^2 + k2 r^4), with r the tangent of the angle
// from the lens axis. The defaults are those of a common plastic viewer for
// 4.7- to 6-inch phones.
struct ViewerProfile {
  float fieldOfView = 90;                 // degrees, vertical, of each eye's picture
  float lensSeparation = 0.064f;          // between the two lens centres
  float screenToLens = 0.039f;            // from the screen to the lenses
  float k1 = 0.34f, k2 = 0.55f;           // radial distortion coefficients
  float interpupillaryDistance = 0.064f;  // between the eyes the views are drawn for

  friend bool operator==(const ViewerProfile&, const ViewerProfile&) = default;
};

// r (1 + k1 r^2 + k2 r^4).
float DistortRadius(const ViewerProfile& profile, float r);

// The radius whose distorted radius is `distorted` (the inverse of
// DistortRadius where it rises).
float UndistortRadius(const ViewerProfile& profile, float distorted);

// Empty when the profile can be drawn, else what is wrong with it, naming the
// field ("\"k1\" ..."): every value finite and in a range a real viewer has,
// and a distortion that keeps rising over the picture (no fold-over).
std::string CheckViewerProfile(const ViewerProfile& profile);

}  // namespace eng
