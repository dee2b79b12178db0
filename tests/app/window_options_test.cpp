// Covers src/app/options.cpp, src/engine/device_options.cpp, src/app/windowed.cpp.
// The command line's device answers hold in the window as they do headless:
// walked to the AED page and a model tapped, the window shows the same pop-up
// (title, text, code) as the headless driver for the same selection.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/loopback_server.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

// Both runs press these two paths, the headless one through the script's tap commands and the
// window through its --tap options, so they end on the same selection.
constexpr const char* kScenario = "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn";
constexpr const char* kModel = "Canvas_MO/Page_DaeSelector/daeZollBtn";
// Only the object's own name, because PopUpLines compares it with a whole line of the dump once
// the indentation is cut off; the script spells out the full path where it needs one.
constexpr const char* kPopUp = "Page_PopUpOneButton";

// The lines of the pop-up's subtree in a tree dump, without their indentation.
std::vector<std::string> PopUpLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  // npos means that the pop-up's line has not been met yet; from then on depth holds its
  // indentation.
  size_t depth = std::string::npos;
  for (std::string line; std::getline(in, line);) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    const std::string text = line.substr(indent);
    if (depth == std::string::npos) {
      if (text == kPopUp) depth = indent;  // "(inactive)" marks a closed one
      continue;
    }
    // A line indented no deeper than the pop-up is a sibling or belongs further up the tree, so
    // the subtree is over. With the pop-up at 2 spaces, lines at 4 and 6 are kept and the next one
    // at 2 ends the loop. The pop-up's own line is not part of the result.
    if (indent <= depth) break;
    lines.push_back(text);
  }
  return lines;
}

// Turns the lines into one string, so that a single comparison covers the whole pop-up and a
// failure prints both sides readably.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// One device answer given on the command line. The name becomes the test's suffix, and the options
// are appended unchanged to both command lines.
struct OptionCase {
  const char* name;
  std::vector<std::string> options;
  const char* title;  // the pop-up's title in English
};

class WindowOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(WindowOptionsTest, TheWindowShowsTheHeadlessPopUp) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir dir{"window-options"};
  // A server that has the model's files: only the device's answers stop the download.
  testsupport::ContentServer server;
  ASSERT_TRUE(server.ok());
  for (const char* file : {"/ExtraOspedaliero_Zoll_en.mp4", "/ExtraOspedaliero_Zoll_en_bookmarks.txt",
                           "/ExtraOspedaliero_Zoll_en_poi.txt"})
    server.Put(file, {testsupport::Pattern(4096)});
  // Everything that can influence the pop-up's text goes in here, so the two runs cannot differ in
  // it. The language is fixed to English because the expected titles are.
  std::vector<std::string> common = {"--system-language", "en", "--server", server.BaseUrl()};
  common.insert(common.end(), GetParam().options.begin(), GetParam().options.end());

  // Each tap waits until its page is active and then runs on a little before pressing. The dump
  // comes last, so it shows the pop-up that the second tap opened, and it reaches the test through
  // the process's output.
  const std::string script = dir.Put("select.script",
                                     "load _1_Menu SmartPhone\n"
                                     "until active Canvas_MO/Page_SceneSelector 5\n"
                                     "run 0.5\n"
                                     "tap " +
                                         std::string(kScenario) +
                                         "\n"
                                         "until active Canvas_MO/Page_DaeSelector 5\n"
                                         "run 0.5\n"
                                         "tap " +
                                         std::string(kModel) +
                                         "\n"
                                         "until active Canvas_MO/Page_PopUpOneButton 10\n"
                                         "run 0.5\n"
                                         "dump Canvas_MO/Page_PopUpOneButton\n");
  // The two runs get separate data folders, so nothing that the headless run stores can change
  // what the window shows later.
  std::vector<std::string> headless = {render_test::ApplicationPath(),
                                       "--headless",
                                       "--script",
                                       script,
                                       "--data-dir",
                                       dir.At("headless"),
                                       "--real-time"};
  headless.insert(headless.end(), common.begin(), common.end());
  const testsupport::ProcessResult run = testsupport::RunProcess(headless);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::vector<std::string> expected = PopUpLines(run.out);
  // Without this stop, a pop-up missing from both dumps would compare as equal, since PopUpLines
  // answers an empty list when it finds no active one.
  ASSERT_FALSE(expected.empty()) << run.out;
  // Equality alone would also hold if both runs showed the same wrong pop-up; the title ties the
  // case to the one that its option must cause.
  EXPECT_NE(Joined(expected).find(GetParam().title), std::string::npos) << Joined(expected);

  const std::string shot = dir.At("window.png");
  // The window takes no script: it starts directly in the menu scene and gets its taps as options,
  // in the order scene, then model. It ends by itself through --quit-after.
  std::vector<std::string> window = {render_test::ApplicationPath(),
                                     "--data-dir",
                                     dir.At("window"),
                                     "--start-scene",
                                     "_1_Menu",
                                     "--tap",
                                     kScenario,
                                     "--tap",
                                     kModel,
                                     "--log",
                                     dir.At("window.log"),
                                     "--screenshot",
                                     shot,
                                     "--quit-after",
                                     "12"};
  window.insert(window.end(), common.begin(), common.end());
  ASSERT_EQ(render_test::RunUnderXvfb(window, {}), 0) << "aed360 did not run in the virtual display";
  const std::string log = dir.Read("window.log");
  // These two checks tell a tap that failed from a pop-up with the wrong content, which the
  // comparison below could not do by itself.
  EXPECT_NE(log.find("INFO: tap: " + std::string(kModel)), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR: tap:"), std::string::npos) << log;
  // The window's tree dump lies beside the screenshot, under the same name with .tree added. The
  // expected side comes from the headless run and not from literals, so a reworded text needs no
  // change here.
  EXPECT_EQ(Joined(PopUpLines(dir.Read("window.png.tree"))), Joined(expected)) << log;
}

// The case names become part of the test names, so they must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DeviceAnswers, WindowOptionsTest,
                         ::testing::Values(OptionCase{"network_off", {"--network", "off"}, "Connection problem"},
                                           OptionCase{"free_mb_20", {"--free-mb", "20"}, "Not enough space"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
