// The viewer in the window under Xvfb, which has no gyroscope: the device
// page refuses the viewer unless the mouse stands for one (--gyro mouse);
// then the walk through the set-up pop-ups ends in the stereo view, and a
// drag of the mouse turns the head in both eyes.
#include <gtest/gtest.h>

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
  for (const char* file : {"ExtraOspedaliero_Zoll_en.mp4", "ExtraOspedaliero_Zoll_en_bookmarks.txt",
                           "ExtraOspedaliero_Zoll_en_poi.txt"})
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
  std::vector<std::string> args = {render_test::ApplicationPath(), "--data-dir", dir.At("data"),
                                   "--system-language", "en", "--server", "http://127.0.0.1:9/",
                                   "--start-scene", "_1_Menu", "--tap", kScenario, "--tap", kModel,
                                   "--tap", kViewer, "--log", dir.At("window.log"), "--quit-after", "8"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  ASSERT_EQ(render_test::RunUnderXvfb(args, {}), 0) << "aed360 did not run in the virtual display";
  const std::string log = dir.Read("window.log");
  EXPECT_NE(log.find("INFO: tap: " + std::string(kViewer)), std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  EXPECT_EQ(log.find(GetParam().notLogged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Gyroscope, GyroMouseWindowTest,
    ::testing::Values(GyroCase{"mouse", {"--gyro", "mouse"}, "Switched! device to>: CardbBoard", "GIROSCOPIO NON TROVATO"},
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

class ViewerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    StoreZoll(dir_);
  }
  // Walks into the viewer with the mouse as gyroscope, through both set-up
  // pop-ups to the start pop-up, then drags as asked; the last picture.
  std::unique_ptr<Picture> Enter(const std::string& name, std::vector<std::string> drags) {
    std::vector<std::string> args = {render_test::ApplicationPath(), "--data-dir", dir_.At("data"),
                                     "--system-language", "en", "--server", "http://127.0.0.1:9/", "--gyro", "mouse",
                                     "--window-size", "1200x600", "--start-scene", "_1_Menu", "--tap", kScenario,
                                     "--tap", kModel, "--tap", kViewer, "--tap", kSetUpOk, "--tap", kSetUpOk,
                                     "--log", dir_.At(name + ".log"), "--screenshot", dir_.At(name + ".png"),
                                     "--quit-after", "16"};
    for (const std::string& d : drags) args.insert(args.end(), {"--drag", d});
    if (render_test::RunUnderXvfb(args, {}) != 0) return nullptr;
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

}  // namespace
