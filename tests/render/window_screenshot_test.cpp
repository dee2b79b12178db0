// The application in its window (a virtual display with software OpenGL):
// after the splash logos the start page is drawn, its start button where the
// layout puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "render/window_harness.h"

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

// The start button when the scene has it (and it is a plain rect); until
// then the topmost opaque plain rect.
const LayoutEntry* ElementToCheck(const std::vector<LayoutEntry>& layout) {
  const LayoutEntry* topmost = nullptr;
  for (const LayoutEntry& e : layout) {
    if (e.a != 255 || e.picture != "-") continue;
    if (e.path == kStartButton) return &e;
    topmost = &e;
  }
  return topmost;
}

TEST(WindowScreenshot, StartPageIsDrawnAfterTheSplash) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  fs::path dir = fs::temp_directory_path() / ("aed360-shot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  fs::path shot = dir / "start.png";

  int rc = render_test::RunUnderXvfb(
      {render_test::ApplicationPath(), "--config", FastSplashConfig(dir).string(), "--data-dir",
       (dir / "data").string()},
      {"AED360_SCREENSHOT=" + shot.string(), "AED360_QUIT_AFTER=4"});
  ASSERT_EQ(rc, 0) << "aed360 did not run in the virtual display";

  Picture p(shot.string());
  ASSERT_TRUE(p.valid()) << "no screenshot at " << shot;
  int pixels = p.width() * p.height();
  ASSERT_GT(pixels, 0);
  // Not blank: most of the window is drawn over the clear colour.
  EXPECT_LT(p.Count(0, 0, p.width(), p.height(), kClearColour, 2), pixels / 2);

  std::vector<LayoutEntry> layout = render_test::ReadLayout(shot.string() + ".layout");
  const LayoutEntry* e = ElementToCheck(layout);
  ASSERT_TRUE(e) << "nothing opaque on the screen canvas";
  SCOPED_TRACE(e->path);
  int x0 = std::max(0, int(e->left)), y0 = std::max(0, int(e->top));
  int x1 = std::min(p.width(), int(e->right)), y1 = std::min(p.height(), int(e->bottom));
  ASSERT_GT(x1 - x0, 2) << "the element lies outside the window";
  ASSERT_GT(y1 - y0, 2) << "the element lies outside the window";
  // Most of its rect has its colour (a label may be drawn over part of it).
  int matching = p.Count(x0, y0, x1, y1, {e->r, e->g, e->b}, 6);
  EXPECT_GT(matching, (x1 - x0) * (y1 - y0) * 4 / 10);
  fs::remove_all(dir);
}

}  // namespace
