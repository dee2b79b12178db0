// Covers src/platform/gl/canvas_renderer.cpp, src/platform/gl/frame_times.cpp, src/platform/sdl/gyroscope.cpp,
// src/platform/gl/scene_camera.cpp, src/platform/sdl/sdl_device.cpp.
// Parts of the window back end that need no display.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gl/canvas_renderer.h"
#include "platform/gl/frame_times.h"
#include "platform/gl/scene_camera.h"
#include "platform/sdl/gyroscope.h"
#include "platform/sdl/sdl_device.h"

namespace {

TEST(ScreenKind, PhoneOrTabletBySizeAndShape) {
  struct Case {
    int w, h;
    float dpi;
    eng::DeviceKind kind;
  };
  // 6 inches at 16:9; 10 inches at 4:3; a 24-inch desktop; a 2:1 screen of any size.
  for (Case c : {Case{1920, 1080, 367, eng::DeviceKind::Phone}, Case{2048, 1536, 256, eng::DeviceKind::Tablet},
                 Case{1920, 1080, 92, eng::DeviceKind::Tablet}, Case{2560, 1280, 100, eng::DeviceKind::Phone}})
    EXPECT_EQ(plat::KindOfScreen(c.w, c.h, c.dpi), c.kind) << c.w << "x" << c.h << " at " << c.dpi;
}

TEST(Gyroscope, AngularSpeedTurnsTheAttitude) {
  eng::Attitude a;
  const float quarterTurnPerSecond = 3.14159265f / 2;
  for (int i = 0; i < 100; ++i) a = plat::Integrate(a, 0, 0, quarterTurnPerSecond, 0.01);
  // 90 degrees about z.
  EXPECT_NEAR(a.z, std::sin(3.14159265 / 4), 1e-4);
  EXPECT_NEAR(a.w, std::cos(3.14159265 / 4), 1e-4);
  EXPECT_NEAR(a.x, 0, 1e-6);
  eng::Attitude still = plat::Integrate(a, 0, 0, 0, 1);
  EXPECT_EQ(still.z, a.z);
}

TEST(ImageFill, HorizontalFromTheLeftVerticalFromTheBottom) {
  eng::UiRect rect{0, 0, 200, 100}, uv{0, 0, 1, 1};
  plat::FillRects(eng::UiImage::Fill::Horizontal, 0.25f, rect, uv);
  EXPECT_EQ(rect, (eng::UiRect{0, 0, 50, 100}));
  EXPECT_EQ(uv, (eng::UiRect{0, 0, 0.25f, 1}));

  rect = {0, 0, 200, 100}, uv = {0, 0, 1, 1};
  plat::FillRects(eng::UiImage::Fill::Vertical, 0.5f, rect, uv);
  EXPECT_EQ(rect, (eng::UiRect{0, 0, 200, 50}));
  EXPECT_EQ(uv, (eng::UiRect{0, 0.5f, 1, 1}));  // the picture's lower half (v grows down)

  rect = {0, 0, 200, 100}, uv = {0, 0, 1, 1};
  plat::FillRects(eng::UiImage::Fill::Horizontal, 3, rect, uv);  // clamped
  EXPECT_EQ(rect, (eng::UiRect{0, 0, 200, 100}));
}

// Two lines of 10 units under a block top at 100: [100, 90] and [90, 80].
TEST(WholeLinesClip, LeavesOutWholeTheLinesAnEdgeWouldCut) {
  const std::vector<eng::TextLine> lines = {{0, 50, 10}, {10, 40, 10}};
  struct Case {
    float yMin, yMax, wantMin, wantMax;
  } cases[] = {
      {85, 200, 90, 200},  // the second line cut at the bottom: left out
      {0, 95, 0, 90},      // the first line cut at the top: left out
      {90, 100, 90, 100},  // edges between lines: nothing changes
      {85, 95, 90, 90},    // both cut: nothing of them shows
      {0, 200, 0, 200},
  };
  for (const Case& c : cases) {
    const eng::UiRect out = plat::WholeLinesClip({0, c.yMin, 50, c.yMax}, 100, lines);
    EXPECT_FLOAT_EQ(out.yMin, c.wantMin) << c.yMin << ".." << c.yMax;
    EXPECT_FLOAT_EQ(out.yMax, c.wantMax) << c.yMin << ".." << c.yMax;
  }
}

// A rotation's part about the canvas normal, whatever else it holds.
TEST(InPlaneTurn, IsTheTwistAboutZ) {
  EXPECT_FLOAT_EQ(plat::InPlaneTurn({}), 0);
  EXPECT_NEAR(plat::InPlaneTurn(eng::Quat::AngleAxis(-90, {0, 0, 1})), -M_PI / 2, 1e-5);
  EXPECT_NEAR(plat::InPlaneTurn(eng::Quat::AngleAxis(30, {0, 0, 1})), M_PI / 6, 1e-5);
}

TEST(CameraView, LooksAlongForwardWithRightAndUpOnScreen) {
  auto eye = [](const plat::CameraView& v, eng::Vec3 p) {
    glm::vec4 e = v.view * glm::vec4(p.x, p.y, p.z, 1);
    return eng::Vec3{e.x, e.y, e.z};
  };
  plat::CameraView v = plat::MakeCameraView({0, 0, 0}, {}, 1);
  EXPECT_LT(eye(v, {0, 0, 5}).z, 0);  // ahead: in front of the lens
  EXPECT_GT(eye(v, {1, 0, 5}).x, 0);  // right stays right
  EXPECT_GT(eye(v, {0, 1, 5}).y, 0);

  // Turned 90 degrees about y: what lay to the right is ahead.
  plat::CameraView turned = plat::MakeCameraView({0, 0, 0}, eng::Quat::AngleAxis(90, {0, 1, 0}), 1);
  eng::Vec3 e = eye(turned, {5, 0, 0});
  EXPECT_NEAR(e.x, 0, 1e-4);
  EXPECT_NEAR(e.z, -5, 1e-4);
}

TEST(FrameTimes, MedianPercentileAndDroppedFrames) {
  plat::FrameTimes t;
  t.Add(1.0);  // the first frame: left out below
  for (int i = 0; i < 98; ++i) t.Add(1.0 / 60);
  t.Add(0.030);
  t.Add(0.100);
  plat::FrameTimes::Summary s = t.Summarize(60, 1);
  EXPECT_EQ(s.frames, 100u);
  EXPECT_NEAR(s.medianMs, 1000.0 / 60, 1e-6);
  EXPECT_NEAR(s.p99Ms, 30, 1e-6);
  EXPECT_NEAR(s.maxMs, 100, 1e-6);
  EXPECT_EQ(s.dropped, 2u);
}

}  // namespace
