// Covers src/platform/sdl/sdl_xr_session.cpp, src/platform/gl/stereo_view.cpp, src/platform/sdl/window_shape.cpp,
// src/device/vr_mode_controller.cpp, src/app/windowed.cpp.
// The viewer in the window under Xvfb, which has no gyroscope: the device
// page refuses the viewer unless the mouse stands for one (--gyro mouse);
// then the walk through the set-up pop-ups ends in the stereo view, and a
// drag of the mouse turns the head in both eyes. The default portrait window
// turns landscape for the viewer and back after it; in a window of any shape
// both eyes show the whole pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;
using render_test::Picture;

constexpr const char* kScenario = "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn";
constexpr const char* kModel = "Canvas_MO/Page_DaeSelector/daeZollBtn";
constexpr const char* kViewer = "Canvas_MO/Page_Device/vrBtn";
constexpr const char* kSetUpOk = "Canvas_MO/Page_PopUpOneButton/okButton";

// A stored selection: the model leads to the device page.
void StoreZoll(const testsupport::TempDir& dir) {
  const fs::path videos = fs::path(dir.At("data")) / "videos";
  fs::create_directories(videos);
  for (const char* file :
       {"ExtraOspedaliero_Zoll_en.mp4", "ExtraOspedaliero_Zoll_en_bookmarks.txt", "ExtraOspedaliero_Zoll_en_poi.txt"})
    std::ofstream(videos / file) << "stored";
}

struct GyroCase {
  const char* name;
  std::vector<std::string> options;
  const char* logged;     // what choosing the viewer logs
  const char* notLogged;  // and what it does not
};

class GyroMouseWindowTest : public ::testing::TestWithParam<GyroCase> {};

TEST_P(GyroMouseWindowTest, TheDevicePageOffersTheViewerOnlyWithAGyroscope) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir dir{"gyro-mouse"};
  StoreZoll(dir);
  std::vector<std::string> args = {render_test::ApplicationPath(),
                                   "--data-dir",
                                   dir.At("data"),
                                   "--system-language",
                                   "en",
                                   "--server",
                                   "http://127.0.0.1:9/",
                                   "--start-scene",
                                   "_1_Menu",
                                   "--tap",
                                   kScenario,
                                   "--tap",
                                   kModel,
                                   "--tap",
                                   kViewer,
                                   "--log",
                                   dir.At("window.log"),
                                   "--quit-after",
                                   "8"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  ASSERT_EQ(render_test::RunUnderXvfb(args, {}), 0) << "aed360 did not run in the virtual display";
  const std::string log = dir.Read("window.log");
  EXPECT_NE(log.find("INFO: tap: " + std::string(kViewer)), std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  EXPECT_EQ(log.find(GetParam().notLogged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Gyroscope, GyroMouseWindowTest,
    ::testing::Values(
        GyroCase{"mouse", {"--gyro", "mouse"}, "Switched! device to>: CardbBoard", "GIROSCOPIO NON TROVATO"},
        GyroCase{"none", {}, "GIROSCOPIO NON TROVATO", "Switched! device to>: CardbBoard"}),
    [](const auto& info) { return std::string(info.param.name); });

// The green of the start pop-up's title and button: where it lies in one eye.
struct GreenSpot {
  double x = 0;  // pixels from the eye's left edge
  int pixels = 0;
};

GreenSpot GreenIn(const Picture& p, int x0, int x1) {
  GreenSpot s;
  double sx = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = x0; x < x1; ++x) {
      const render_test::Rgb c = p.At(x, y);
      if (c.g > c.r + 50 && c.g > c.b + 20) sx += x - x0, ++s.pixels;
    }
  if (s.pixels) s.x = sx / s.pixels;
  return s;
}

// Where the green of the start pop-up lies in one eye, and where the eye's
// lens centre is: the middle of its picture (what is not the lens's black)
// along the middle row.
struct EyeView {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;  // the green's bounds, pixels
  int pixels = 0;
  int pictureLeft = -1, pictureRight = -1;
  double lens() const { return (pictureLeft + pictureRight + 1) / 2.0; }
  double middle() const { return (left + right + 1) / 2.0; }
};

EyeView ViewOf(const Picture& p, int x0, int x1) {
  EyeView v;
  for (int y = 0; y < p.height(); ++y)
    for (int x = x0; x < x1; ++x) {
      const render_test::Rgb c = p.At(x, y);
      if (c.g > c.r + 50 && c.g > c.b + 20) {
        v.left = std::min(v.left, x), v.right = std::max(v.right, x);
        v.top = std::min(v.top, y), v.bottom = std::max(v.bottom, y);
        ++v.pixels;
      }
    }
  // The separator between the halves left out.
  for (int x = x0 == 0 ? 0 : x0 + 4; x < (x0 == 0 ? x1 - 3 : x1); ++x)
    if (!Picture::Near(p.At(x, p.height() / 2), {0, 0, 0}, 4)) {
      if (v.pictureLeft < 0) v.pictureLeft = x;
      v.pictureRight = x;
    }
  return v;
}

// Both eyes show the whole pop-up about their lens centres, alike.
void ExpectTheWholePopUpInBothEyes(const Picture& p) {
  const int half = p.width() / 2;
  const EyeView eyes[2] = {ViewOf(p, 0, half), ViewOf(p, half, p.width())};
  for (int e = 0; e < 2; ++e) {
    const EyeView& v = eyes[e];
    SCOPED_TRACE(e);
    ASSERT_GT(v.pixels, 300) << "no start pop-up in this eye";
    // Inside the eye's picture, well clear of its edges and of the half's.
    EXPECT_GT(v.left, v.pictureLeft + 5);
    EXPECT_LT(v.right, v.pictureRight - 5);
    EXPECT_GT(v.top, 5);
    EXPECT_LT(v.bottom, p.height() - 5);
    // Straight ahead, on the lens centre (the eyes' offset is small).
    EXPECT_NEAR(v.middle(), v.lens(), (v.right - v.left) * 0.1);
  }
  EXPECT_NEAR(eyes[0].right - eyes[0].left, eyes[1].right - eyes[1].left, 3);
  EXPECT_NEAR(eyes[0].bottom - eyes[0].top, eyes[1].bottom - eyes[1].top, 3);
  EXPECT_NEAR(eyes[0].top, eyes[1].top, 3);
  EXPECT_NEAR(eyes[0].pixels, eyes[1].pixels, eyes[0].pixels / 10.0);
  // Mirrored about the middle.
  EXPECT_NEAR(eyes[0].lens() + eyes[1].lens(), 2.0 * half, 2);
}

class ViewerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    StoreZoll(dir_);
  }
  // Walks into the viewer with the mouse as gyroscope, through both set-up
  // pop-ups to the start pop-up, then drags as asked, with further options
  // (the window's size: 1200x600 unless given) on a screen of `screen`; the
  // last picture.
  std::unique_ptr<Picture> Enter(const std::string& name, const std::vector<std::string>& drags,
                                 std::vector<std::string> more = {"--window-size", "1200x600"},
                                 const std::string& screen = "1280x720") {
    std::vector<std::string> args = {render_test::ApplicationPath(),
                                     "--data-dir",
                                     dir_.At("data"),
                                     "--system-language",
                                     "en",
                                     "--server",
                                     "http://127.0.0.1:9/",
                                     "--gyro",
                                     "mouse",
                                     "--start-scene",
                                     "_1_Menu",
                                     "--tap",
                                     kScenario,
                                     "--tap",
                                     kModel,
                                     "--tap",
                                     kViewer,
                                     "--tap",
                                     kSetUpOk,
                                     "--tap",
                                     kSetUpOk,
                                     "--log",
                                     dir_.At(name + ".log"),
                                     "--screenshot",
                                     dir_.At(name + ".png"),
                                     "--quit-after",
                                     "16"};
    for (const std::string& d : drags) args.insert(args.end(), {"--drag", d});
    args.insert(args.end(), more.begin(), more.end());
    if (render_test::RunUnderXvfb(args, {}, 120, screen) != 0) return nullptr;
    log_ = dir_.Read(name + ".log");
    return std::make_unique<Picture>(dir_.At(name + ".png"));
  }

  testsupport::TempDir dir_{"viewer-window"};
  std::string log_;
};

TEST_F(ViewerWindowTest, AMouseDragTurnsTheHeadInBothEyes) {
  std::unique_ptr<Picture> ahead = Enter("ahead", {});
  ASSERT_TRUE(ahead && ahead->valid()) << "aed360 did not run in the virtual display";
  EXPECT_NE(log_.find("INFO: XR started."), std::string::npos) << log_;
  std::unique_ptr<Picture> turned = Enter("turned", {"100,0"});  // 20 degrees to the right
  ASSERT_TRUE(turned && turned->valid());
  EXPECT_NE(log_.find("INFO: drag: 100,0"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("Stopping XR"), log_.rfind("Stopping XR")) << "the viewer closed after the set-up" << log_;

  const int eye = ahead->width() / 2;
  double shift[2];
  for (int e = 0; e < 2; ++e) {
    const GreenSpot before = GreenIn(*ahead, e * eye, (e + 1) * eye);
    const GreenSpot after = GreenIn(*turned, e * eye, (e + 1) * eye);
    ASSERT_GT(before.pixels, 500) << "no start pop-up ahead in eye " << e;
    ASSERT_GT(after.pixels, 500) << "the start pop-up left eye " << e << "'s view";
    // Straight ahead it sits in the middle of each eye (the eyes' offset is small).
    EXPECT_NEAR(before.x, eye / 2.0, eye * 0.1) << "eye " << e;
    shift[e] = after.x - before.x;
  }
  // Turning right moves what is ahead to the left, in both eyes alike.
  EXPECT_LT(shift[0], -eye * 0.12) << shift[0];
  EXPECT_LT(shift[1], -eye * 0.12) << shift[1];
  EXPECT_NEAR(shift[0], shift[1], eye * 0.04) << shift[0] << " " << shift[1];
}

// The window's default size on a 1920x1080 screen is a phone's portrait,
// 516x918: the viewer turns it landscape, as large as the screen allows, and
// shows the whole pop-up in both eyes; closing the viewer gives the window
// back its size.
TEST_F(ViewerWindowTest, TheDefaultPortraitWindowTurnsLandscapeForTheViewerAndBack) {
  std::unique_ptr<Picture> viewer = Enter("turned", {}, {}, "1920x1080");
  ASSERT_TRUE(viewer && viewer->valid()) << "aed360 did not run in the virtual display";
  EXPECT_NE(log_.find("INFO: window: landscape for the viewer, 1633x918"), std::string::npos) << log_;
  // Once: the viewer the start-up passes through (before the set-up pop-ups) leaves the window be.
  EXPECT_EQ(log_.find("INFO: window: "), log_.rfind("INFO: window: ")) << log_;
  EXPECT_EQ(viewer->width(), 1633);
  EXPECT_EQ(viewer->height(), 918);
  ExpectTheWholePopUpInBothEyes(*viewer);

  std::unique_ptr<Picture> closed = Enter("closed", {}, {"--keys", "Escape"}, "1920x1080");
  ASSERT_TRUE(closed && closed->valid());
  EXPECT_NE(log_.find("INFO: key: Escape"), std::string::npos) << log_;
  EXPECT_EQ(log_.rfind("INFO: window: back to 516x918 after the viewer"), log_.rfind("INFO: window: ")) << log_;
  EXPECT_EQ(closed->width(), 516);
  EXPECT_EQ(closed->height(), 918);
}

// A portrait window the user makes in the viewer: each eye shows its whole
// picture, letterboxed, with the whole pop-up.
TEST_F(ViewerWindowTest, APortraitWindowInTheViewerShowsTheWholePopUpInBothEyes) {
  std::unique_ptr<Picture> viewer =
      Enter("portrait", {}, {"--window-size", "600x1000", "--resize", "600x1000"}, "1920x1080");
  ASSERT_TRUE(viewer && viewer->valid()) << "aed360 did not run in the virtual display";
  EXPECT_NE(log_.find("INFO: resize: 600x1000"), std::string::npos) << log_;
  EXPECT_EQ(viewer->width(), 600);
  EXPECT_EQ(viewer->height(), 1000);
  ExpectTheWholePopUpInBothEyes(*viewer);
}

}  // namespace
