// The window under Xvfb has no gyroscope: the device page refuses the viewer,
// unless the mouse stands for one (--gyro mouse).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;

// The three paths are tapped in this order, each on the page the tap before it opens: scenario,
// model, then the viewer button on the device page.
constexpr const char* kScenario = "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn";
constexpr const char* kModel = "Canvas_MO/Page_DaeSelector/daeZollBtn";
constexpr const char* kViewer = "Canvas_MO/Page_Device/vrBtn";

// A stored selection: the model leads to the device page.
void StoreZoll(const testsupport::TempDir& dir) {
  // The folder has to be the one the test passes as --data-dir, with the files under its videos
  // subfolder.
  const fs::path videos = fs::path(dir.At("data")) / "videos";
  fs::create_directories(videos);
  // The names carry the scenario, the model and the language; the "en" part has to agree with the
  // --system-language the test gives. The content is a filler word, not a playable video.
  for (const char* file : {"ExtraOspedaliero_Zoll_en.mp4", "ExtraOspedaliero_Zoll_en_bookmarks.txt",
                           "ExtraOspedaliero_Zoll_en_poi.txt"})
    std::ofstream(videos / file) << "stored";
}

// Each case names one message that must appear and one that must not. The two cases swap the same
// pair, so neither passes when the program logs both outcomes or none.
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
  // The case's options go after the common ones. For "none" the list is empty and the command line
  // stays as built above.
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  // The run ends by itself through --quit-after, so the log is complete when it is read below; a
  // failed run stops the test here.
  ASSERT_EQ(render_test::RunUnderXvfb(args, {}), 0) << "aed360 did not run in the virtual display";
  const std::string log = dir.Read("window.log");
  // Both cases must get as far as tapping the viewer button. Without this check, a tap sequence
  // that broke earlier would look like a wrong answer from the device page.
  EXPECT_NE(log.find("INFO: tap: " + std::string(kViewer)), std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().logged), std::string::npos) << log;
  EXPECT_EQ(log.find(GetParam().notLogged), std::string::npos) << log;
}

// The messages are matched letter for letter, odd spelling included, so rewording them in the
// program means changing them here in both cases.
INSTANTIATE_TEST_SUITE_P(
    Gyroscope, GyroMouseWindowTest,
    ::testing::Values(GyroCase{"mouse", {"--gyro", "mouse"}, "Switched! device to>: CardbBoard", "GIROSCOPIO NON TROVATO"},
                      GyroCase{"none", {}, "GIROSCOPIO NON TROVATO", "Switched! device to>: CardbBoard"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
