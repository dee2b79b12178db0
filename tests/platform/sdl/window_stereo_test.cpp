// The stereo view in a real window (a virtual display with software OpenGL):
// two eyes side by side through the lenses, the separator and the close
// mark, measured from the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/desktop/machine_devices.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/stereo_layout.h"
#include "platform/sdl/stereo_view.h"
#include "platform/sdl/window_loop.h"
#include "support/allocation_count.h"
#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;
using render_test::Picture;
using render_test::Rgb;

constexpr int kW = 1200, kH = 600;
constexpr float kMarkerDistance = 1.5f;  // metres ahead of the eyes
const Rgb kMarker{255, 0, 0}, kScreenCanvas{255, 0, 255}, kAhead{255, 255, 255}, kGrid{229, 229, 229};

// Counts frames and the allocations of steady ones.
struct Probe : eng::Component {
  int frame = 0;
  long long allocationsAt10 = 0, allocationsAt20 = 0;
  void Update() override {
    ++frame;
    engine().RequestFrame();
    if (frame == 10) allocationsAt10 = render_test::Allocations();
    if (frame == 20) allocationsAt20 = render_test::Allocations();
  }
};

eng::Object* FullRect(eng::Engine& e, eng::Object* parent, const std::string& name, eng::Color c) {
  eng::Object* o = e.CreateObject(name, parent);
  o->transform().anchorMin = {0, 0};
  o->transform().anchorMax = {1, 1};
  o->transform().sizeDelta = {0, 0};
  o->AddComponent<eng::UiImage>()->color = c;
  return o;
}

// The camera turned by `yaw`; the sphere's test pattern; a small red world
// panel straight ahead of the camera, below the middle; a magenta screen
// canvas over everything, which the viewer must not show.
Probe* BuildScene(eng::Engine& e, float yaw) {
  eng::Object* camera = e.CreateObject("Camera");
  camera->tag = "MainCamera";
  camera->transform().localRotation = eng::Quat::AngleAxis(yaw, {0, 1, 0});

  eng::Object* vr = e.CreateObject("Canvas_VR");
  auto* world = vr->AddComponent<eng::Canvas>();
  world->mode = eng::Canvas::Mode::World;
  world->referenceSize = {100, 100};
  world->worldScale = 0.001f;  // 10 cm square
  vr->transform().localPosition = {0, -0.25f, kMarkerDistance};
  FullRect(e, vr, "marker", {1, 0, 0, 1});

  eng::Object* mo = e.CreateObject("Canvas_MO");
  mo->AddComponent<eng::Canvas>()->referenceSize = {kW, kH};
  FullRect(e, mo, "cover", {1, 0, 1, 1});
  return mo->AddComponent<Probe>();
}

TEST(WindowStereoChild, DISABLED_DrawsTheViewer) {
  const char* out = std::getenv("AED360_STEREO_OUT");
  const char* yaw = std::getenv("AED360_STEREO_YAW");
  ASSERT_TRUE(out && yaw) << "run by the WindowStereo tests";
  eng::Engine engine;
  Probe* probe = BuildScene(engine, std::strtof(yaw, nullptr));

  auto device = std::make_unique<plat::DesktopDevice>("http://127.0.0.1/");
  plat::StereoSettings stereo;
  stereo.on = true;
  plat::WindowOptions w;
  w.device = device.get();
  engine.Install(std::move(device));
  w.width = kW;
  w.height = kH;
  w.quitAfter = 2.0;
  w.stereo = &stereo;
  w.screenshotPath = (fs::path(out) / "stereo.png").string();
  w.onGlReady = [](plat::Renderer& r) {
    r.SetSphereSource([&r](plat::SphereFrame& f) {
      f.texture = r.sphere().testPattern();
      return true;
    });
  };
  ASSERT_EQ(plat::RunWindow(engine, w), 0);
  ASSERT_GE(probe->frame, 20) << "too few frames in the run";
  if (probe->allocationsAt10 >= 0) {
    EXPECT_EQ(probe->allocationsAt20, probe->allocationsAt10) << "steady frames allocate";
  }
}

struct Spot {
  float x = 0, y = 0;  // pixels from the left and from the bottom
  int pixels = 0;
};

// The centre of the pixels of colour c in [x0, x1), below the close mark.
Spot Centroid(const Picture& p, int x0, int x1, Rgb c, int tolerance) {
  Spot s;
  double sx = 0, sy = 0;
  for (int y = int(plat::CloseMarkRect(p.width(), p.height()).yMax) + 4; y < p.height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (Picture::Near(p.At(x, y), c, tolerance)) {
        sx += x + 0.5, sy += p.height() - y - 0.5;
        ++s.pixels;
      }
  if (s.pixels) s.x = float(sx / s.pixels), s.y = float(sy / s.pixels);
  return s;
}

// The first grid-line pixel along a row (from the bottom) from x0 towards x1.
int GridLineAt(const Picture& p, int row, int x0, int x1) {
  const int y = p.height() - 1 - row;
  for (int x = x0; x != x1; x += x1 > x0 ? 1 : -1)
    if (Picture::Near(p.At(x, y), kGrid, 8)) return x;
  return -1;
}

// Runs the child with the camera turned by `yaw` degrees; its picture.
std::unique_ptr<Picture> DrawViewer(const testsupport::TempDir& tmp, const std::string& yaw) {
  const std::string dir = tmp.At("yaw" + yaw);
  fs::create_directories(dir);
  int rc =
      render_test::RunUnderXvfb({render_test::SelfPath(), "--gtest_filter=WindowStereoChild.DISABLED_DrawsTheViewer",
                                 "--gtest_also_run_disabled_tests"},
                                {"AED360_STEREO_OUT=" + dir, "AED360_STEREO_YAW=" + yaw});
  if (rc != 0) return nullptr;
  return std::make_unique<Picture>(dir + "/stereo.png");
}

class WindowStereo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  testsupport::TempDir tmp_{"stereo"};
  const eng::ViewerProfile profile_;
  const plat::StereoLayout layout_ = plat::MakeStereoLayout(profile_, kW, kH);
};

TEST_F(WindowStereo, TwoEyesThroughTheLensesWithSeparatorAndCloseMark) {
  std::unique_ptr<Picture> shot = DrawViewer(tmp_, "0");
  ASSERT_TRUE(shot && shot->valid()) << "the window run failed";
  const Picture& p = *shot;
  ASSERT_EQ(p.width(), kW);
  ASSERT_EQ(p.height(), kH);
  const int half = kW / 2;

  // No screen canvas in the viewer.
  EXPECT_EQ(p.Count(0, 0, kW, kH, kScreenCanvas, 30), 0);

  // The sphere is far away: straight ahead is on each lens's centre.
  const Spot aheadL = Centroid(p, 0, half, kAhead, 6), aheadR = Centroid(p, half, kW, kAhead, 6);
  ASSERT_GT(aheadL.pixels, 20);
  ASSERT_GT(aheadR.pixels, 20);
  EXPECT_NEAR(aheadL.x, layout_.lensCentreX[0], 1.5);
  EXPECT_NEAR(aheadR.x, layout_.lensCentreX[1], 1.5);
  EXPECT_NEAR(aheadL.y, layout_.lensCentreY, 1.5);
  EXPECT_NEAR(aheadR.y, aheadL.y, 1.0);
  EXPECT_GT(layout_.lensCentreX[1] - layout_.lensCentreX[0], 100);

  // The near panel is seen from two places: as far right of the left lens
  // centre as left of the right one, by what the eye distance makes of it.
  const Spot markL = Centroid(p, 0, half, kMarker, 40), markR = Centroid(p, half, kW, kMarker, 40);
  ASSERT_GT(markL.pixels, 50);
  ASSERT_GT(markR.pixels, 50);
  const float offsetL = markL.x - layout_.lensCentreX[0], offsetR = markR.x - layout_.lensCentreX[1];
  const float expected =
      eng::UndistortRadius(profile_, profile_.interpupillaryDistance / 2 / kMarkerDistance) / layout_.tanPerPixel;
  EXPECT_NEAR(offsetL, expected, 2.0);
  EXPECT_NEAR(offsetR, -expected, 2.0);
  EXPECT_NEAR(markL.y, markR.y, 1.0);
  EXPECT_NEAR(markL.pixels, markR.pixels, markL.pixels / 10);

  // Barrel: the grid's meridian 30 degrees right of ahead is a straight
  // vertical line in the eye's picture; on the screen it bows outwards,
  // nearest the lens centre far from the middle row.
  for (int eye = 0; eye < 2; ++eye) {
    const int lens = int(std::lround(layout_.lensCentreX[eye])), middle = int(layout_.lensCentreY);
    const int farEdge = eye == 0 ? half - 1 : kW - 1;
    const int nearRow = GridLineAt(p, middle + 40, lens + 60, farEdge);
    const int farRow = GridLineAt(p, middle + 200, lens + 60, farEdge);
    const int farRowBelow = GridLineAt(p, middle - 200, lens + 60, farEdge);
    ASSERT_GT(nearRow, 0) << "eye " << eye;
    ASSERT_GT(farRow, 0) << "eye " << eye;
    EXPECT_GT(nearRow - farRow, 8) << "eye " << eye << ": the line does not bend outwards";
    EXPECT_NEAR(farRow, farRowBelow, 1) << "eye " << eye;
  }

  // Black beyond each eye's picture: the corners.
  EXPECT_GT(p.Count(half - 30, 0, half - 5, 25, {0, 0, 0}, 4), 25 * 25 / 2);
  EXPECT_GT(p.Count(kW - 30, kH - 25, kW - 5, kH, {0, 0, 0}, 4), 25 * 25 / 2);

  // The separator down the middle, and the close mark at the top left.
  for (int y : {5, kH / 2 - 50, kH - 5}) EXPECT_TRUE(Picture::Near(p.At(half, y), {191, 191, 191}, 20)) << y;
  const eng::UiRect mark = plat::CloseMarkRect(kW, kH);
  const int white = p.Count(int(mark.xMin), int(mark.yMin), int(mark.xMax), int(mark.yMax), {255, 255, 255}, 30);
  EXPECT_GT(white, int(mark.width() * mark.height()) / 12);
  EXPECT_LT(white, int(mark.width() * mark.height()) / 2);
  // Its centre is the crossing of the two strokes.
  EXPECT_TRUE(Picture::Near(p.At(int(mark.center().x), int(mark.center().y)), {255, 255, 255}, 30));
}

TEST_F(WindowStereo, TurningTheHeadMovesBothViews) {
  std::unique_ptr<Picture> ahead = DrawViewer(tmp_, "0"), turned = DrawViewer(tmp_, "15");
  ASSERT_TRUE(ahead && ahead->valid() && turned && turned->valid()) << "the window runs failed";
  const int half = kW / 2;
  // The sphere's mark straight ahead goes left in both eyes, by the same.
  const Spot l0 = Centroid(*ahead, 0, half, kAhead, 6), r0 = Centroid(*ahead, half, kW, kAhead, 6);
  const Spot l1 = Centroid(*turned, 0, half, kAhead, 6), r1 = Centroid(*turned, half, kW, kAhead, 6);
  ASSERT_GT(l1.pixels, 20);
  ASSERT_GT(r1.pixels, 20);
  EXPECT_LT(l1.x - l0.x, -60);
  EXPECT_NEAR(r1.x - r0.x, l1.x - l0.x, 1.5);
  EXPECT_NEAR(l1.y, l0.y, 1.0);
  // So does the panel in the world.
  const Spot m0 = Centroid(*ahead, half, kW, kMarker, 40), m1 = Centroid(*turned, half, kW, kMarker, 40);
  EXPECT_LT(m1.x - m0.x, -60);
}

}  // namespace
