// Covers src/experience/page_question.cpp, src/experience/page_end_game.cpp, src/platform/gl/renderer.cpp.
// A stored video's run in the window (a virtual display with software
// OpenGL): the question page over the paused, greyed video, and the end page
// over the video in colour once it has played to its end. The shots are taken
// well inside the question's 15 s answer time, so a slow start under load
// still finds the page open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/video_test_files.h"
#include "support/window_harness.h"

namespace {

using render_test::LayoutEntry;
using render_test::Picture;

// Pixels of [x0, x1) x [y0, y1) whose channels differ by more than 40: colour, not grey.
int Colourful(const Picture& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const render_test::Rgb c = p.At(x, y);
      n += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 40;
    }
  return n;
}

class TrainingRunWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    std::filesystem::create_directories(dir.At("data/videos"));
  }
  // Stores the out-of-hospital Zoll video in English with its bookmarks.
  bool Store(double seconds, const std::string& bookmarks) {
    const std::string stem = dir.At("data/videos/ExtraOspedaliero_Zoll_en");
    std::ofstream(stem + "_bookmarks.txt") << bookmarks;
    std::ofstream(stem + "_poi.txt") << "";
    // A colourful clip: the moving test picture with an orange box.
    return vidtest::MakeSphereClip(stem + ".mp4", seconds, "drawbox=x=720:y=360:w=480:h=240:color=0xFF8000:t=fill");
  }
  // The run straight from the selection, shot after `seconds`.
  void Shoot(double seconds) {
    int rc = render_test::RunUnderXvfb(
        {render_test::ApplicationPath(), "--data-dir", dir.At("data"), "--start-scene", "_2_MainScene", "--selection",
         "ExtraOspedaliero/Zoll", "--window-size", "640x360", "--quit-after", std::to_string(seconds), "--screenshot",
         shot, "--log", dir.At("run.log")},
        {}, 90);
    ASSERT_EQ(rc, 0) << "aed360 did not run in the virtual display";
  }

  vidtest::TempDir dir;
  std::string shot = dir.At("shot.png");
};

TEST_F(TrainingRunWindow, TheQuestionLiesOverTheGreyedVideo) {
  if (!Store(8, "Safety,1.0,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n")) GTEST_SKIP() << "ffmpeg could not make the clip";
  Shoot(8);
  Picture p(shot);
  ASSERT_TRUE(p.valid());
  const auto layout = render_test::ReadLayout(shot + ".layout");
  const LayoutEntry* panel = render_test::FindEntry(layout, "Canvas_MO/Page_Question/questionPanel");
  ASSERT_NE(panel, nullptr) << "no question page on the screen";
  EXPECT_NE(render_test::FindEntry(layout, "Canvas_MO/Page_Question/firstAnswerButton"), nullptr);
  EXPECT_NE(render_test::FindEntry(layout, "Canvas_MO/Page_Question/timeSlider"), nullptr);
  // The video around the page: there, not black, and grey.
  const int w = p.width(), h = p.height(), side = int(panel->left) - 4;
  ASSERT_GT(side, 16);
  EXPECT_LT(p.Count(0, 0, side, h, {0, 0, 0}, 8), side * h / 4);
  EXPECT_LT(Colourful(p, 0, 0, side, h), side * h / 100);
  EXPECT_LT(Colourful(p, w - side, 0, w, h), side * h / 100);
}

TEST_F(TrainingRunWindow, TheEndPageFollowsTheVideoInColour) {
  if (!Store(2, "")) GTEST_SKIP() << "ffmpeg could not make the clip";
  Shoot(8);
  Picture p(shot);
  ASSERT_TRUE(p.valid());
  const auto layout = render_test::ReadLayout(shot + ".layout");
  const LayoutEntry* panel = render_test::FindEntry(layout, "Canvas_MO/Page_Endagame/panel");
  ASSERT_NE(panel, nullptr) << "no end page on the screen";
  EXPECT_NE(render_test::FindEntry(layout, "Canvas_MO/Page_Endagame/goHomeBtn"), nullptr);
  const int h = p.height(), side = int(panel->left) - 4;
  ASSERT_GT(side, 16);
  EXPECT_GT(Colourful(p, 0, 0, side, h), side * h / 4);
  EXPECT_NE(dir.Read("run.log").find("OPEN END PAGE()2"), std::string::npos);
}

}  // namespace
