// Where the stereo view puts each eye's picture, without a window.
#include "platform/sdl/stereo_layout.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/sdl/sdl_xr_session.h"
#include "platform/sdl/viewer_profiles.h"

namespace {

constexpr int kW = 1280, kH = 720;

TEST(StereoLayout, LensCentresAreTheLensSeparationApartAndShowThePictureCentre) {
  const eng::ViewerProfile p;
  const plat::StereoLayout l = plat::MakeStereoLayout(p, kW, kH);
  EXPECT_EQ(l.eyeWidth, kW / 2);
  EXPECT_FLOAT_EQ(l.lensCentreX[0] + l.lensCentreX[1], float(kW));  // mirrored about the middle
  const float metres = (l.lensCentreX[1] - l.lensCentreX[0]) * l.tanPerPixel * p.screenToLens;
  EXPECT_NEAR(metres, p.lensSeparation, 1e-5);
  for (int eye = 0; eye < 2; ++eye) {
    const eng::Vec2 centre = plat::PicturePointAt(l, p, eye, {l.lensCentreX[eye], l.lensCentreY});
    EXPECT_NEAR(centre.x, 0.5, 1e-6);
    EXPECT_NEAR(centre.y, 0.5, 1e-6);
    // The picture's top and bottom edges reach the screen's above and below the lens.
    EXPECT_NEAR(plat::PicturePointAt(l, p, eye, {l.lensCentreX[eye], float(kH)}).y, 1, 1e-4);
    EXPECT_NEAR(plat::PicturePointAt(l, p, eye, {l.lensCentreX[eye], 0}).y, 0, 1e-4);
  }
}

// A screen column shows one picture column without distortion; with the
// lenses' barrel it reaches farther out the farther it is from the middle row.
TEST(StereoLayout, TheBarrelBendsColumnsOutwards) {
  for (bool lenses : {false, true}) {
    eng::ViewerProfile p;
    if (!lenses) p.k1 = p.k2 = 0;
    const plat::StereoLayout l = plat::MakeStereoLayout(p, kW, kH);
    const float x = l.lensCentreX[0] + 150;
    const float middle = plat::PicturePointAt(l, p, 0, {x, l.lensCentreY}).x;
    const float top = plat::PicturePointAt(l, p, 0, {x, kH - 20.0f}).x;
    if (lenses)
      EXPECT_GT(top - middle, 0.02);
    else
      EXPECT_NEAR(top, middle, 1e-5);
  }
}

TEST(StereoLayout, MeshCoversBothHalvesWithTheirEyes) {
  const eng::ViewerProfile p;
  const plat::StereoLayout l = plat::MakeStereoLayout(p, kW, kH);
  std::vector<float> v;
  std::vector<unsigned> idx;
  constexpr int kCells = 8;
  plat::BuildDistortionMesh(l, p, kCells, v, idx);
  constexpr size_t kPerEye = (kCells + 1) * (kCells + 1);
  ASSERT_EQ(v.size(), 2 * kPerEye * plat::kDistortionVertexFloats);
  EXPECT_EQ(idx.size(), size_t(2 * kCells * kCells * 6));
  for (unsigned i : idx) ASSERT_LT(i, 2 * kPerEye);
  for (size_t i = 0; i < 2 * kPerEye; ++i) {
    const float* vertex = &v[i * plat::kDistortionVertexFloats];
    const int eye = i < kPerEye ? 0 : 1;
    EXPECT_EQ(vertex[4], float(eye));
    EXPECT_GE(vertex[0], eye == 0 ? -1.0f : 0.0f);
    EXPECT_LE(vertex[0], eye == 0 ? 0.0f : 1.0f);
  }
  // The same again (a rebuild after a resize) replaces, not appends.
  plat::BuildDistortionMesh(l, p, kCells, v, idx);
  EXPECT_EQ(v.size(), 2 * kPerEye * plat::kDistortionVertexFloats);
}

TEST(StereoLayout, CloseMarkSitsAtTheTopLeftOfTheLeftHalf) {
  for (auto [w, h] : {std::pair{1280, 720}, {640, 360}, {3840, 2160}}) {
    const eng::UiRect r = plat::CloseMarkRect(w, h);
    EXPECT_EQ(r.width(), r.height());
    EXPECT_GE(r.width(), 24);
    EXPECT_GT(r.xMin, 0);
    EXPECT_GT(r.yMin, 0);
    EXPECT_LT(r.xMax, w / 4.0f);
    EXPECT_LT(r.yMax, h / 4.0f);
  }
}

TEST(ViewerProfiles, AChangedConfigurationIsNewUntilReloaded) {
  eng::ViewerProfile configured, other;
  other.k1 = 0.2f;
  std::optional<eng::ViewerProfile> onDisk = configured;
  plat::ViewerProfiles profiles(configured, [&] { return onDisk; });
  EXPECT_FALSE(profiles.HasNew());
  onDisk = other;
  EXPECT_TRUE(profiles.HasNew());
  EXPECT_EQ(profiles.current(), configured);
  profiles.Reload();
  EXPECT_EQ(profiles.current(), other);
  EXPECT_FALSE(profiles.HasNew());
  // An unreadable configuration keeps the viewer in use.
  onDisk.reset();
  EXPECT_FALSE(profiles.HasNew());
  profiles.Reload();
  EXPECT_EQ(profiles.current(), other);
  EXPECT_FALSE(plat::ViewerProfiles(configured).HasNew());  // nothing to read
}

// The viewer's device parameters are the profiles': entering the viewer
// after the configuration changed switches the stereo view to the new one.
TEST(ViewerProfiles, TheWindowSessionReloadsThemAsDeviceParameters) {
  eng::ViewerProfile configured, other;
  other.fieldOfView = 100;
  std::optional<eng::ViewerProfile> onDisk = configured;
  plat::SdlXrSession session(nullptr, false);
  session.SetViewerProfiles(plat::ViewerProfiles(configured, [&] { return onDisk; }));
  EXPECT_FALSE(session.HasNewDeviceParams());
  onDisk = other;
  ASSERT_TRUE(session.HasNewDeviceParams());
  EXPECT_EQ(session.viewerProfile(), configured);
  session.ReloadDeviceParams();
  EXPECT_EQ(session.viewerProfile(), other);
  EXPECT_FALSE(session.HasNewDeviceParams());
}

}  // namespace
