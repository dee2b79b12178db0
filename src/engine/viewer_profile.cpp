/*
 * Evaluates and inverts a lens distortion polynomial, and checks that a profile's values allow
 * this. The inverse relies on the curve rising, which CheckViewerProfile samples over the picture,
 * so a profile should pass it before UndistortRadius is used.
 */
#include "engine/viewer_profile.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// As far out as the corners of an eye's half of a phone-shaped screen.
float FarthestRadius(const ViewerProfile& p) { return 2 * std::tan(p.fieldOfView * kPi / 360.0f); }

std::string OutOfRange(const char* key, float value, float low, float high, const char* unit) {
  // Both limits are allowed; NaN and infinities are reported like values out of range.
  if (std::isfinite(value) && value >= low && value <= high) return {};
  char text[160];
  std::snprintf(text, sizeof text, "\"%s\" must be between %g and %g%s", key, double(low), double(high), unit);
  return text;
}

}  // namespace

float DistortRadius(const ViewerProfile& p, float r) {
  const float r2 = r * r;
  return r * (1 + p.k1 * r2 + p.k2 * r2 * r2);
}

float UndistortRadius(const ViewerProfile& p, float distorted) {
  // Newton's method from the undistorted guess; DistortRadius rises, checked.
  float r = distorted;
  for (int i = 0; i < 20; ++i) {
    const float r2 = r * r;
    // The derivative of DistortRadius. Where it is not positive a Newton step would divide by zero
    // or head the wrong way, so the loop stops with the radius reached so far.
    const float slope = 1 + 3 * p.k1 * r2 + 5 * p.k2 * r2 * r2;
    if (slope <= 0) break;
    const float step = (DistortRadius(p, r) - distorted) / slope;
    r -= step;
    if (std::abs(step) < 1e-7f) break;
  }
  return r;
}

std::string CheckViewerProfile(const ViewerProfile& p) {
  const std::string problems[] = {
      OutOfRange("fieldOfView", p.fieldOfView, 30, 150, " degrees"),
      OutOfRange("lensSeparation", p.lensSeparation, 0.02f, 0.2f, " metres"),
      OutOfRange("screenToLens", p.screenToLens, 0.01f, 0.2f, " metres"),
      OutOfRange("k1", p.k1, -2, 5, ""),
      OutOfRange("k2", p.k2, -2, 5, ""),
      OutOfRange("interpupillaryDistance", p.interpupillaryDistance, 0, 0.1f, " metres"),
  };
  // The first problem in list order is returned. Returning here also keeps an unchecked
  // fieldOfView out of the tangent in FarthestRadius.
  for (const std::string& problem : problems)
    if (!problem.empty()) return problem;
  // Lenses that fold the picture back on itself cannot be corrected for.
  const float farthest = FarthestRadius(p);
  // Tests the slope at 64 even steps: a fieldOfView of 90 reaches radius 2, sampled every 0.03125.
  for (int i = 1; i <= 64; ++i) {
    const float r = farthest * float(i) / 64, r2 = r * r;
    if (1 + 3 * p.k1 * r2 + 5 * p.k2 * r2 * r2 <= 0)
      return "\"k1\" and \"k2\" fold the picture over (the distortion must keep rising)";
  }
  return {};
}

}  // namespace eng
