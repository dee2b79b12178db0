// Covers src/platform/sdl/screenshot.cpp, src/core/splash_screen_manager.cpp, src/app/windowed.cpp.
// The application in its window (a virtual display with software OpenGL):
// after the splash logos the start page is drawn, its start button where the
// layout puts it and in its colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;
using render_test::LayoutEntry;
using render_test::Picture;

constexpr const char* kStartButton = "Canvas_MO/page2/StartButton";
const render_test::Rgb kClearColour{13, 13, 15};

// The default configuration with short splash timings.
fs::path FastSplashConfig(const fs::path& dir) {
  std::ifstream in(std::string(AED360_CONFIG_DIR) + "/aed360.json");
  nlohmann::json config = nlohmann::json::parse(in);
  config["fadeTime"] = 0.1;
  config["stayTime"] = 0.1;
  fs::path out = dir / "aed360.json";
  std::ofstream(out) << config.dump(2);
  return out;
}

// The colour most of an element shows: its own for a plain rect; for a
// picture, the picture's centre pixel tinted by it.
std::optional<render_test::Rgb> ExpectedColour(const LayoutEntry& e) {
  if (e.picture == "-") return render_test::Rgb{e.r, e.g, e.b};
  Picture picture(std::string(AED360_ASSETS_DIR) + "/" + e.picture);
  if (!picture.valid()) return std::nullopt;
  render_test::Rgb c = picture.At(picture.width() / 2, picture.height() / 2);
  return render_test::Rgb{c.r * e.r / 255, c.g * e.g / 255, c.b * e.b / 255};
}

TEST(WindowScreenshot, StartPageIsDrawnAfterTheSplash) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir tmp("shot");
  const fs::path& dir = tmp.path();
  fs::create_directories(dir / "data");
  fs::path shot = dir / "start.png";

  int rc = render_test::RunUnderXvfb(
      {render_test::ApplicationPath(), "--config", FastSplashConfig(dir).string(), "--data-dir",
       (dir / "data").string(), "--screenshot", shot.string(), "--quit-after", "4"},
      {});
  ASSERT_EQ(rc, 0) << "aed360 did not run in the virtual display";

  Picture p(shot.string());
  ASSERT_TRUE(p.valid()) << "no screenshot at " << shot;
  int pixels = p.width() * p.height();
  ASSERT_GT(pixels, 0);
  // Not blank: most of the window is drawn over the clear colour.
  EXPECT_LT(p.Count(0, 0, p.width(), p.height(), kClearColour, 2), pixels / 2);

  std::vector<LayoutEntry> layout = render_test::ReadLayout(shot.string() + ".layout");
  auto button = std::find_if(layout.begin(), layout.end(), [](const LayoutEntry& e) { return e.path == kStartButton; });
  ASSERT_NE(button, layout.end()) << kStartButton << " is not drawn";
  EXPECT_EQ(button->a, 255) << "the start page has not faded in";
  std::optional<render_test::Rgb> colour = ExpectedColour(*button);
  ASSERT_TRUE(colour) << "cannot read the picture " << button->picture;
  int x0 = std::max(0, int(button->left)), y0 = std::max(0, int(button->top));
  int x1 = std::min(p.width(), int(button->right)), y1 = std::min(p.height(), int(button->bottom));
  ASSERT_GT(x1 - x0, 2) << "the start button lies outside the window";
  ASSERT_GT(y1 - y0, 2) << "the start button lies outside the window";
  // Most of its rect has its colour (its label covers a part).
  int matching = p.Count(x0, y0, x1, y1, *colour, 8);
  EXPECT_GT(matching, (x1 - x0) * (y1 - y0) / 2);
  // And it is not the page around it.
  EXPECT_FALSE(Picture::Near(p.At(x0 > 3 ? x0 - 3 : x1 + 3, (y0 + y1) / 2), *colour, 8));
}

}  // namespace
