// Covers src/engine/viewer_profile.cpp.
#include "engine/viewer_profile.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewerProfile, UndistortInvertsDistort) {
  eng::ViewerProfile p;
  for (float r : {0.0f, 0.05f, 0.3f, 0.77f, 1.2f}) {
    EXPECT_NEAR(eng::UndistortRadius(p, eng::DistortRadius(p, r)), r, 1e-5) << r;
  }
  // At radius 1 all powers of the radius equal 1, so the expected value is the plain sum of
  // coefficients.
  EXPECT_FLOAT_EQ(eng::DistortRadius(p, 1), 1 + p.k1 + p.k2);
  EXPECT_EQ(eng::CheckViewerProfile(p), "");
}

}  // namespace
