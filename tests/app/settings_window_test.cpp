// Covers src/pages/page_settings.cpp, src/pages/page_credits.cpp, src/app/scenes/settings_pages.cpp, the window
// (src/app/windowed.cpp, src/platform/sdl).
// The settings page and the credits in the window (a virtual display with
// software OpenGL), reached by mouse from the scenario page through the bottom
// bar: every control is drawn, none overlaps another or the bar, and the
// credits draw their text in the scroll view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

using render_test::LayoutEntry;

// Ends in a slash so that a control's name can be appended directly.
const std::string kPage = "Canvas_MO/Page_Settings/";

// True when the two rectangles share some area. The comparisons are strict, so touching edges
// don't count: a control ending at 100 and one starting at 100 are apart. Top is the smaller
// value, as y grows downwards.
bool Overlap(const LayoutEntry& a, const LayoutEntry& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  // Taps through the window and takes its picture; the layout beside it.
  std::vector<LayoutEntry> Shoot(const std::vector<std::string>& taps, const std::string& size = "540x960",
                                 const std::string& language = "en") {
    std::vector<std::string> args = {render_test::ApplicationPath(),
                                     "--data-dir",
                                     dir.At("data"),
                                     "--system-language",
                                     language,
                                     "--start-scene",
                                     "_1_Menu",
                                     "--window-size",
                                     size,
                                     "--log",
                                     dir.At("window.log"),
                                     "--screenshot",
                                     shot,
                                     "--quit-after",
                                     "10"};
    for (const std::string& t : taps) args.insert(args.end(), {"--tap", t});
    EXPECT_EQ(render_test::RunUnderXvfb(args, {}), 0) << "aed360 did not run in the virtual display";
    const std::string log = dir.Read("window.log");
    EXPECT_EQ(log.find("ERROR: tap:"), std::string::npos) << log;
    return render_test::ReadLayout(shot + ".layout");
  }

  // Must stay declared before shot, which is built from it: members are initialised in the order
  // of their declaration.
  testsupport::TempDir dir{"settings-window"};
  std::string shot = dir.At("shot.png");
};

TEST_F(SettingsWindowTest, TheSettingsPageShowsEveryControlAboveTheBar) {
  const std::vector<LayoutEntry> layout =
      Shoot({"Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn", "Canvas_MO/C_BottomBar/Settings"});
  const LayoutEntry* back = render_test::FindEntry(layout, "Canvas_MO/C_BottomBar/backpage");
  ASSERT_TRUE(back) << "the bar's back button is not drawn";
  std::vector<const LayoutEntry*> rows;
  for (const char* name : {"musicVolumeBtn", "SfcVolumeElementBtn", "languagesElemntBtn", "gyroElementToggle",
                           "deleteVideoElementBtn", "creditsElementBtn", "disclaimerElementBtn"}) {
    const LayoutEntry* row = render_test::FindEntry(layout, kPage + name);
    ASSERT_TRUE(row) << name << " is not drawn";
    EXPECT_GE(row->left, 0) << name;
    EXPECT_LE(row->right, 540) << name;
    EXPECT_LT(row->bottom, back->top) << name << " runs into the bar";
    for (const LayoutEntry* other : rows) EXPECT_FALSE(Overlap(*row, *other)) << name << " overlaps " << other->path;
    rows.push_back(row);
  }
  const std::string tree = dir.Read("shot.png.tree");
  for (const char* text : {"\"Settings\"", "\"Music volume: 8\"", "\"Effects volume: 7\"", "\"Language: English\"",
                           "\"Delete downloaded videos\"", "\"Back\""})
    EXPECT_NE(tree.find(text), std::string::npos) << text << "\n" << tree;
  EXPECT_NE(tree.find("gyroElementToggle [toggle on]"), std::string::npos) << tree;
}

TEST_F(SettingsWindowTest, TheCreditsShowTheirTextInTheScrollView) {
  const std::vector<LayoutEntry> layout = Shoot({"Canvas_MO/C_BottomBar/Settings", kPage + "creditsElementBtn"});
  const LayoutEntry* view = render_test::FindEntry(layout, "Canvas_MO/Page_Credits/scrollRect");
  ASSERT_TRUE(view) << "the credits are not drawn";
  // The text is drawn from the top of the view.
  render_test::Picture p(shot);
  ASSERT_TRUE(p.valid());
  const render_test::Rgb ink{28, 43, 59};
  // Looks only at the strip from 10 to 60 pixels below the top of the view, so text drawn further
  // down would not pass.
  EXPECT_GT(p.Count(int(view->left), int(view->top) + 10, int(view->right), int(view->top) + 60, ink, 60), 50)
      << "no text at the top of the credits";
  const std::string tree = dir.Read("shot.png.tree");
  EXPECT_NE(tree.find("libmpv: GPL 2 or later"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"Credits\""), std::string::npos) << tree;
}

// The long texts at rest, just opened: no line is cut by the bottom edge of
// their view, and a bar with its thumb shows that there is more.
struct LongTextCase {
  const char* button;
  const char* page;
  const char* size;
  const char* language;
  friend void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.page << " " << c.size; }
};

class LongTextWindowTest : public SettingsWindowTest, public ::testing::WithParamInterface<LongTextCase> {};

TEST_P(LongTextWindowTest, CutsNoLineAtTheBottomAndShowsThatItScrolls) {
  const LongTextCase& c = GetParam();
  const std::vector<LayoutEntry> layout =
      Shoot({"Canvas_MO/C_BottomBar/Settings", kPage + c.button}, c.size, c.language);
  const LayoutEntry* view = render_test::FindEntry(layout, std::string("Canvas_MO/") + c.page + "/scrollRect");
  ASSERT_TRUE(view) << c.page << " is not drawn";
  render_test::Picture p(shot);
  ASSERT_TRUE(p.valid());
  const int left = int(view->left) + 1, right = int(view->right) - 1, bottom = int(view->bottom);
  const render_test::Rgb ink{28, 43, 59}, thumb{31, 122, 77};
  // Glyphs of a cut line would reach the edge; a whole line ends above it.
  EXPECT_EQ(p.Count(left, bottom - 3, right, bottom, ink, 90), 0) << "a line is cut at the bottom edge";
  EXPECT_GT(p.Count(left, int(view->top) + 10, right, int(view->top) + 60, ink, 60), 50) << "no text at the top";

  // The thumb runs down the right edge, inside the view, and stops short of its end.
  const int top = int(view->top), viewHeight = bottom - top;
  int thumbRows = 0;
  for (int x = right - 20; x < right; ++x) thumbRows = std::max(thumbRows, p.Count(x, top, x + 1, bottom, thumb, 40));
  EXPECT_GT(thumbRows, viewHeight / 3) << "no scroll bar";
  EXPECT_LT(thumbRows, viewHeight - 4) << "the thumb fills the whole bar: nothing says there is more";
}

INSTANTIATE_TEST_SUITE_P(Pages, LongTextWindowTest,
                         ::testing::Values(LongTextCase{"creditsElementBtn", "Page_Credits", "516x918", "en"},
                                           LongTextCase{"creditsElementBtn", "Page_Credits", "1280x720", "en"},
                                           LongTextCase{"disclaimerElementBtn", "Page_Disclaimer", "516x918", "it"},
                                           LongTextCase{"disclaimerElementBtn", "Page_Disclaimer", "1280x720", "en"}),
                         [](const ::testing::TestParamInfo<LongTextCase>& info) {
                           return std::string(info.param.page).substr(5) + "_" + std::to_string(info.index);
                         });

}  // namespace
