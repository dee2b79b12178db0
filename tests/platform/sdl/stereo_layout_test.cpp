// Covers src/platform/gl/stereo_layout.cpp, src/platform/sdl/sdl_xr_session.cpp, src/platform/sdl/viewer_profiles.cpp.
// Where the stereo view puts each eye's picture, without a window.
#include "platform/gl/stereo_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sdl/sdl_xr_session.h"
#include "platform/sdl/viewer_profiles.h"

namespace {

constexpr int kW = 1280, kH = 720;

eng::ViewerProfile CloseLenses() {
  eng::ViewerProfile p;
  p.lensSeparation = 0.04f;
  return p;
}
eng::ViewerProfile Pincushion() {
  eng::ViewerProfile p;
  p.k1 = -0.2f;
  p.k2 = 0.05f;
  return p;
}

// Where on the screen an eye shows a point of its picture ((0,0) bottom left,
// (1,1) top right): the inverse of PicturePointAt.
eng::Vec2 ScreenPointOf(const plat::StereoLayout& l, const eng::ViewerProfile& p, int eye, eng::Vec2 uv) {
  const float tx = (uv.x - 0.5f) * 2 * l.pictureTanX, ty = (uv.y - 0.5f) * 2 * l.pictureTanY;
  const float r = std::hypot(tx, ty), scale = r > 0 ? eng::UndistortRadius(p, r) / r : 1;
  return {l.lensCentreX[eye] + tx * scale / l.tanPerPixel, l.lensCentreY + ty * scale / l.tanPerPixel};
}

struct ShapeCase {
  const char* name;
  eng::ViewerProfile profile;
  int width, height;
  bool square = true;  // room for the field of view across as up and down
};

// Whatever shape the window has, each eye shows its whole picture inside its
// own half, centred on its lens, the lenses the profile's separation apart,
// and the picture as large as that allows (it touches an edge of the half).
TEST(StereoLayout, EachEyeShowsItsWholePictureAboutItsLensInAnyWindowShape) {
  const ShapeCase cases[] = {
      {"landscape", {}, 1280, 720},
      {"default portrait window", {}, 516, 918},
      {"turned", {}, 1632, 918},
      {"portrait", {}, 600, 1000},
      {"odd", {}, 301, 917},
      {"wide strip", {}, 2400, 300},
      {"close lenses", CloseLenses(), 1280, 720, false},
      {"pincushion", Pincushion(), 516, 918, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::ViewerProfile& p = c.profile;
    ASSERT_EQ(eng::CheckViewerProfile(p), "");
    const plat::StereoLayout l = plat::MakeStereoLayout(p, c.width, c.height);
    EXPECT_EQ(l.eyeWidth, c.width / 2);
    EXPECT_FLOAT_EQ(l.lensCentreX[0] + l.lensCentreX[1], 2.0f * float(l.eyeWidth));  // mirrored about the middle
    EXPECT_FLOAT_EQ(l.lensCentreY, float(c.height) / 2);
    const float metres = (l.lensCentreX[1] - l.lensCentreX[0]) * l.tanPerPixel * p.screenToLens;
    EXPECT_NEAR(metres, p.lensSeparation, 1e-5);
    // The field of view across as up and down, where the lenses leave room for it.
    if (c.square)
      EXPECT_FLOAT_EQ(l.pictureAspect, 1);
    else
      EXPECT_LT(l.pictureAspect, 0.95f);
    EXPECT_NEAR(float(l.pictureWidth) / float(l.pictureHeight), l.pictureAspect, 0.02);
    for (int eye = 0; eye < 2; ++eye) {
      SCOPED_TRACE(eye);
      const eng::Vec2 centre = plat::PicturePointAt(l, p, eye, {l.lensCentreX[eye], l.lensCentreY});
      EXPECT_NEAR(centre.x, 0.5, 1e-6);
      EXPECT_NEAR(centre.y, 0.5, 1e-6);
      const float left = eye == 0 ? 0.0f : float(l.eyeWidth), right = eye == 0 ? float(l.eyeWidth) : float(l.width);
      float nearest = 1e9f;  // the picture's edge's least distance to the half's edges
      constexpr int kSteps = 64;
      for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / kSteps;
        for (const eng::Vec2 uv : {eng::Vec2{0, t}, eng::Vec2{1, t}, eng::Vec2{t, 0}, eng::Vec2{t, 1}}) {
          const eng::Vec2 at = ScreenPointOf(l, p, eye, uv);
          ASSERT_GE(at.x, left - 0.01f) << uv.x << "," << uv.y;
          ASSERT_LE(at.x, right + 0.01f) << uv.x << "," << uv.y;
          ASSERT_GE(at.y, -0.01f) << uv.x << "," << uv.y;
          ASSERT_LE(at.y, float(l.height) + 0.01f) << uv.x << "," << uv.y;
          nearest = std::min({nearest, at.x - left, right - at.x, at.y, float(l.height) - at.y});
          const eng::Vec2 back = plat::PicturePointAt(l, p, eye, at);
          EXPECT_NEAR(back.x, uv.x, 1e-3);
          EXPECT_NEAR(back.y, uv.y, 1e-3);
        }
      }
      // (The right half of an odd width is a pixel wider than the left.)
      EXPECT_LT(nearest, 0.5f + float(l.width - 2 * l.eyeWidth)) << "the picture could be larger";
    }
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
