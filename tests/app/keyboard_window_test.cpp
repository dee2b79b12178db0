// Covers src/engine/ui_focus.cpp, src/platform/sdl/key_map.cpp, src/platform/gl/canvas_renderer.cpp,
// src/app/windowed.cpp.
// The keyboard in the window (a virtual display with software OpenGL): keys
// pressed with --keys move the focus, whose ring is measured from the picture
// around the focused control's rect in the screen layout, and Enter presses
// the control as a click does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/video_test_files.h"
#include "support/window_harness.h"

namespace {

using render_test::LayoutEntry;
using render_test::Picture;
using render_test::Rgb;

constexpr Rgb kRingBright{255, 194, 13};
constexpr int kReach = 60;  // pixels beyond a rect where its ring may lie

class KeyboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  }
  // Runs the menu with the keys; its picture, layout and tree are kept.
  // Each key waits for the page to settle: a long walk needs more seconds.
  std::vector<LayoutEntry> Run(const std::string& keys, const std::string& size = "1280x720",
                               const std::string& seconds = "9",
                               const std::vector<std::string>& start = {"--start-scene", "_1_Menu"}) {
    std::vector<std::string> args = {render_test::ApplicationPath(),
                                     "--data-dir",
                                     dir.At("data"),
                                     "--system-language",
                                     "en",
                                     "--server",
                                     "http://127.0.0.1:9/",
                                     "--window-size",
                                     size,
                                     "--keys",
                                     keys,
                                     "--log",
                                     dir.At("window.log"),
                                     "--screenshot",
                                     shot,
                                     "--quit-after",
                                     seconds};
    args.insert(args.end(), start.begin(), start.end());
    EXPECT_EQ(render_test::RunUnderXvfb(args, {}), 0) << "aed360 did not run in the virtual display";
    return render_test::ReadLayout(shot + ".layout");
  }

  // The ring's bright band met going out from the middle of each side of the
  // rect: how far out it starts and how wide it is, in pixels; nothing when
  // one side has none.
  struct Band {
    double gap = 0, width = 0;
  };
  static std::optional<Band> RingAround(const Picture& p, const LayoutEntry& e) {
    const int midX = int((e.left + e.right) / 2), midY = int((e.top + e.bottom) / 2);
    struct Side {
      int x, y, dx, dy;
    };
    const Side sides[] = {{int(e.right) + 1, midY, 1, 0},
                          {int(e.left) - 1, midY, -1, 0},
                          {midX, int(e.top) - 1, 0, -1},
                          {midX, int(e.bottom) + 1, 0, 1}};
    Band sum;
    for (const Side& s : sides) {
      int first = -1, last = -1;
      for (int k = 0; k < kReach; ++k) {
        const int x = s.x + k * s.dx, y = s.y + k * s.dy;
        if (x < 0 || y < 0 || x >= p.width() || y >= p.height()) break;
        if (!Picture::Near(p.At(x, y), kRingBright, 40)) continue;
        if (first < 0) first = k;
        last = k;
      }
      if (first < 0) return std::nullopt;
      sum.gap += first;
      sum.width += last - first + 1;
    }
    return Band{sum.gap / 4, sum.width / 4};
  }

  testsupport::TempDir dir{"keyboard-window"};
  std::string shot = dir.At("keys.png");
};

struct RingCase {
  const char* name;
  const char* keys;
  const char* focused;
  const char* other;  // a control without the ring
};

class RingDrawn : public KeyboardWindowTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingDrawn, RoundTheFocusedControlOnly) {
  const RingCase& c = GetParam();
  const std::vector<LayoutEntry> layout = Run(c.keys);
  const LayoutEntry* focused = render_test::FindEntry(layout, c.focused);
  const LayoutEntry* other = render_test::FindEntry(layout, c.other);
  ASSERT_TRUE(focused && other) << "not drawn: " << c.focused << " or " << c.other << "\n" << dir.Read("window.log");
  Picture picture(shot);
  ASSERT_TRUE(picture.valid());
  const std::optional<Band> ring = RingAround(picture, *focused);
  ASSERT_TRUE(ring) << "no ring round " << c.focused;
  EXPECT_GE(ring->gap, 2) << "the ring keeps clear of the control";
  EXPECT_GE(ring->width, 3) << "a band wide enough to see";
  EXPECT_FALSE(RingAround(picture, *other)) << "a ring round " << c.other;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, RingDrawn,
    ::testing::Values(
        // On the light page, then on the dark bar.
        RingCase{"ScenarioButton", "Tab,Tab", "Canvas_MO/Page_SceneSelector/pediatricScenarioBtn",
                 "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn"},
        RingCase{"BarButton", "Shift+Tab", "Canvas_MO/C_BottomBar/Settings", "Canvas_MO/C_BottomBar/switchVR"},
        // The model's download fails (no server): the pop-up keeps the focus.
        RingCase{"PopupButton", "Tab,Enter,Tab,Enter,Tab", "Canvas_MO/Page_PopUpOneButton/okButton",
                 "Canvas_MO/Page_DaeSelector/daeZollBtn"},
        RingCase{"SettingsButton", "Shift+Tab,Enter,Tab,Tab", "Canvas_MO/Page_Settings/musicVolumeBtn/rightButton",
                 "Canvas_MO/Page_Settings/musicVolumeBtn/leftButton"}),
    [](const auto& info) { return std::string(info.param.name); });

// The disclaimer's link is a label as wide as its scroll view, and may be
// taller: its ring is drawn inside the view, where the view clips nothing of it.
TEST_F(KeyboardWindowTest, TheRingOfALinkShowsInsideItsScrollView) {
  const std::vector<LayoutEntry> layout =
      Run("Shift+Tab,Enter,Tab,Tab,Tab,Tab,Tab,Tab,Tab,Tab,Tab,Tab,Enter,Tab", "1280x720", "16");
  const LayoutEntry* view = render_test::FindEntry(layout, "Canvas_MO/Page_Disclaimer/scrollRect");
  ASSERT_TRUE(view) << dir.Read("window.log");
  const std::string tree = dir.Read("keys.png.tree");
  EXPECT_NE(tree.find("Page_Disclaimer"), std::string::npos) << tree;
  Picture picture(shot);
  ASSERT_TRUE(picture.valid());
  const int midY = int((view->top + view->bottom) / 2);
  for (const int side : {-1, 1}) {
    const int edge = int(side < 0 ? view->left : view->right) - side;
    bool bright = false;
    for (int k = 0; k < kReach && !bright; ++k)
      bright = Picture::Near(picture.At(edge - side * k, midY), kRingBright, 40);
    EXPECT_TRUE(bright) << "no ring inside the " << (side < 0 ? "left" : "right") << " side of the text";
  }
}

TEST_F(KeyboardWindowTest, TheRingScalesWithTheWindow) {
  const char* path = "Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn";
  std::vector<LayoutEntry> layout = Run("Tab", "1280x720");
  const LayoutEntry* big = render_test::FindEntry(layout, path);
  ASSERT_TRUE(big);
  const std::optional<Band> large = RingAround(Picture(shot), *big);
  layout = Run("Tab", "640x360");
  const LayoutEntry* small = render_test::FindEntry(layout, path);
  ASSERT_TRUE(small);
  const std::optional<Band> half = RingAround(Picture(shot), *small);
  ASSERT_TRUE(large && half);
  EXPECT_NEAR(large->width, 2 * half->width, 2.0);
  EXPECT_NEAR(large->gap, 2 * half->gap, 2.0);
}

TEST_F(KeyboardWindowTest, EnterOnTheFocusedControlDoesWhatAClickDoes) {
  Run("Tab,Enter");
  const std::string log = dir.Read("window.log");
  EXPECT_NE(log.find("INFO: key: Enter"), std::string::npos) << log;
  const std::string tree = dir.Read("keys.png.tree");
  EXPECT_NE(tree.find("\n  Page_DaeSelector\n    title"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("\n  Page_SceneSelector\n    title"), std::string::npos) << tree;
}

// Escape during the phone video asks "Back to the menu?" over the paused
// video, which its shade dims and leaves in sight; the first Tab rings "no".
class VideoPopUpWindow : public KeyboardWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VideoPopUpWindow, DimsTheVideoAndRingsNoFirst) {
  const std::string stem = dir.At("data/videos/ExtraOspedaliero_Zoll_en");
  std::filesystem::create_directories(dir.At("data/videos"));
  std::ofstream(stem + "_bookmarks.txt") << "";
  std::ofstream(stem + "_poi.txt") << "";
  if (!vidtest::MakeSphereClip(stem + ".mp4", 12, "null")) GTEST_SKIP() << "ffmpeg could not make the clip";
  // The arrows first: the video has played a while before Escape.
  const std::vector<LayoutEntry> layout =
      Run("Left,Right,Left,Right,Escape,Tab", GetParam(), "8",
          {"--start-scene", "_2_MainScene", "--selection", "ExtraOspedaliero/Zoll"});
  const LayoutEntry* panel = render_test::FindEntry(layout, "Canvas_MO/Page_PopUpDoubleButton/panel");
  const LayoutEntry* no = render_test::FindEntry(layout, "Canvas_MO/Page_PopUpDoubleButton/secondButton");
  const LayoutEntry* yes = render_test::FindEntry(layout, "Canvas_MO/Page_PopUpDoubleButton/firstButton");
  ASSERT_TRUE(panel && no && yes) << "no pop-up on the screen\n" << dir.Read("window.log");
  Picture picture(shot);
  ASSERT_TRUE(picture.valid());
  EXPECT_TRUE(RingAround(picture, *no)) << "no ring round \"No\"";
  EXPECT_FALSE(RingAround(picture, *yes)) << "a ring round \"Yes\"";

  // Above the panel: the video's picture, dimmed (no brighter than its
  // white under the shade), not one flat colour.
  const int bottom = int(panel->top) - 4;
  ASSERT_GT(bottom, 16);
  double sum = 0, squares = 0;
  int brightest = 0, n = 0;
  for (int y = 0; y < bottom; y += 2)
    for (int x = 0; x < picture.width(); x += 2) {
      const render_test::Rgb c = picture.At(x, y);
      const int luma = (c.r * 3 + c.g * 6 + c.b) / 10;
      brightest = std::max(brightest, luma);
      sum += luma, squares += double(luma) * luma, ++n;
    }
  const double mean = sum / n, spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
  EXPECT_LE(brightest, 130) << "the shade dims the video";
  EXPECT_GT(spread, 6) << "one flat colour hides the video (mean " << mean << ")";
}

INSTANTIATE_TEST_SUITE_P(Sizes, VideoPopUpWindow, ::testing::Values("516x918", "1280x720"), [](const auto& info) {
  std::string name = info.param;
  std::replace(name.begin(), name.end(), 'x', '_');
  return name;
});

}  // namespace
