// Covers src/experience/bottom_bar.cpp, src/app/scenes/bottom_bar.cpp, the window (src/app/windowed.cpp,
// src/platform/sdl).
// The bottom bar in the window: on the AED page it shows the back, viewer and
// settings buttons along the bottom, below the page's own buttons, each with
// its picture and caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

using render_test::LayoutEntry;

TEST(BottomBarWindow, TheAedPageShowsBackViewerAndSettingsBelowItsContent) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir dir{"bar-window"};
  const std::string shot = dir.At("dae.png");
  // The tap opens the AED page from the scenario page, and the screenshot is taken there before
  // the run quits by itself. ASSERT stops the test if the run fails, as all that follows reads the
  // files it leaves.
  ASSERT_EQ(render_test::RunUnderXvfb({render_test::ApplicationPath(), "--data-dir", dir.At("data"), "--start-scene",
                                       "_1_Menu", "--system-language", "en", "--server", "http://127.0.0.1:9/", "--tap",
                                       "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn", "--log",
                                       dir.At("window.log"), "--screenshot", shot, "--quit-after", "4"},
                                      {}),
            0);
  // The layout is written beside the screenshot, under the same name with a suffix, so both
  // describe the same run.
  const std::vector<LayoutEntry> layout = render_test::ReadLayout(shot + ".layout");
  const LayoutEntry* bar = render_test::FindEntry(layout, "Canvas_MO/C_BottomBar");
  const LayoutEntry* canvas = render_test::FindEntry(layout, "Canvas_MO/Background");
  const LayoutEntry* lowest = render_test::FindEntry(layout, "Canvas_MO/Page_DaeSelector/daePhilipsBtn");
  // These pointers are dereferenced right below, so a missing entry has to end the test here, with
  // the log to explain it.
  ASSERT_TRUE(bar && canvas && lowest) << dir.Read("window.log");
  // One unit of slack allows for rounding in the layout; the bar must otherwise meet the canvas on
  // three sides.
  EXPECT_NEAR(bar->bottom, canvas->bottom, 1);
  EXPECT_NEAR(bar->left, canvas->left, 1);
  EXPECT_NEAR(bar->right, canvas->right, 1);
  // Coordinates grow downwards, so the page's last button ends above the bar when its bottom is
  // the smaller number.
  EXPECT_LT(lowest->bottom, bar->top) << "the page's buttons run under the bar";

  render_test::Picture picture(shot);
  ASSERT_TRUE(picture.valid());
  const render_test::Rgb green{31, 122, 77}, white{255, 255, 255};
  const char* shown[] = {"backpage", "switchVR", "Settings"};
  // Starts at the bar's left edge and then holds the right edge of the button before, so one
  // comparison checks the first button against the bar and the others for both order and overlap.
  float lastRight = bar->left;
  for (const char* name : shown) {
    const LayoutEntry* button = render_test::FindEntry(layout, std::string("Canvas_MO/C_BottomBar/") + name);
    const LayoutEntry* icon = render_test::FindEntry(layout, std::string("Canvas_MO/C_BottomBar/") + name + "/icon");
    ASSERT_TRUE(button && icon) << name;
    EXPECT_GE(button->top, bar->top) << name;
    EXPECT_LE(button->bottom, bar->bottom) << name;
    EXPECT_GE(button->left, lastRight) << name << " overlaps its neighbour";
    lastRight = button->right;
    // Two pixels in from each side keep the counts on the button's own face and off its edges.
    const int x0 = int(button->left) + 2, x1 = int(button->right) - 2;
    EXPECT_GT(picture.Count(x0, int(button->top) + 2, x1, int(button->bottom) - 2, green, 20), 0) << name;
    // The picture and the caption are drawn on the face.
    EXPECT_GT(picture.Count(int(icon->left), int(icon->top), int(icon->right), int(icon->bottom), white, 40), 0)
        << name;
    // Counted only below the icon, so the white of the picture cannot pass for a caption.
    EXPECT_GT(picture.Count(x0, int(icon->bottom) + 1, x1, int(button->bottom) - 2, white, 60), 0) << name;
  }
  for (const char* hidden : {"goMenu", "goMenu2", "ItaLang", "engLang"})
    EXPECT_FALSE(render_test::FindEntry(layout, std::string("Canvas_MO/C_BottomBar/") + hidden)) << hidden;

  const std::string tree = dir.Read("dae.png.tree");
  // Pixels show only that something is drawn under the icon; the wording is checked in the tree
  // dump.
  for (const char* caption : {"caption \"Back\"", "caption \"Viewer\"", "caption \"Settings\""})
    EXPECT_NE(tree.find(caption), std::string::npos) << caption << "\n" << tree;
}

TEST(BottomBarWindow, ClickingBackOnTheAedPageReturnsToTheScenarioPage) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir dir{"bar-window-back"};
  const std::string shot = dir.At("back.png");
  const std::string back = "Canvas_MO/C_BottomBar/backpage";
  // The taps are given in order: the first opens the AED page, and only there is Back shown for
  // the second to press.
  ASSERT_EQ(render_test::RunUnderXvfb({render_test::ApplicationPath(), "--data-dir", dir.At("data"), "--start-scene",
                                       "_1_Menu", "--system-language", "en", "--server", "http://127.0.0.1:9/", "--tap",
                                       "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn", "--tap", back, "--log",
                                       dir.At("window.log"), "--screenshot", shot, "--quit-after", "5"},
                                      {}),
            0);
  const std::string log = dir.Read("window.log");
  // The log must show that the tap on Back took place and that no tap failed; otherwise the page
  // found below might be one that was never left.
  EXPECT_NE(log.find("INFO: tap: " + back), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR: tap:"), std::string::npos) << log;
  const std::string tree = dir.Read("back.png.tree");
  // The canvas shows the scenario page again, and the bar without Back.
  EXPECT_NE(tree.find("\n  Page_SceneSelector\n    title"), std::string::npos) << tree;
  // The line breaks and indents are part of the match: the page must be followed at once by its
  // title, so a mention of its name elsewhere does not count.
  EXPECT_EQ(tree.find("\n  Page_DaeSelector\n    title"), std::string::npos) << tree;
  // switchVR directly follows the bar's own line, so no Back button stands before it in the tree.
  EXPECT_NE(tree.find("\n  C_BottomBar\n    switchVR"), std::string::npos) << tree;
}

}  // namespace
