// Covers src/app/config.cpp, src/app/scenes/scene_list.cpp.
// The AED page's download panel in the window (a virtual display with
// software OpenGL), as the menu scene builds it, while a video arrives slowly
// from a loopback content server: the busy ring is drawn turned differently
// in two frames of the same download.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/scenes/scene_list.h"
#include "base/date_text.h"
#include "core/main_manager.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/ui_layout.h"
#include "flow/manager_flow_base.h"
#include "pages/page_dae_selector.h"
#include "platform/curl/curl_http_client.h"
#include "platform/sdl/screenshot.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "support/window_director.h"
#include "support/window_harness.h"

namespace aed {
namespace {

namespace fs = std::filesystem;
using render_test::Picture;

constexpr const char* kOutVariable = "AED360_RING_OUT";
const std::string kRing = "Canvas_MO/Page_DaeSelector/downloadPanel/panel/icons/downloading";

using testsupport::Director;

void Shoot(eng::Engine& engine, const std::string& name) {
  const std::string out = std::getenv(kOutVariable);
  const eng::ScreenSize screen = eng::ScreenSizeOf(engine);
  plat::SaveScreenshot(out + "/" + name + ".png", screen.width, screen.height);
  plat::WriteScreenLayout(engine, out + "/" + name + ".png.layout");
}

TEST(DownloadRingWindowChild, DISABLED_ShowsTheRingTwice) {
  const char* out = std::getenv(kOutVariable);
  ASSERT_TRUE(out) << "run by DownloadRingWindow.TheRingTurnsWhileTheVideoArrives";
  // About six seconds for the video: the download outlasts both pictures.
  testsupport::ContentServer server;
  ASSERT_TRUE(server.ok());
  testsupport::ServedFile video{testsupport::Pattern(4 * 1024 * 1024)};
  video.chunk = 32 * 1024;
  video.pauseSeconds = 0.05;
  server.Put("/ExtraOspedaliero_Zoll_en.mp4", video);

  std::string error;
  std::optional<AppConfig> config = LoadAppConfig(std::string(AED360_CONFIG_DIR) + "/aed360.json", &error);
  ASSERT_TRUE(config) << error;
  config->serverUrl = server.BaseUrl();
  eng::Engine engine;
  engine.readOnlyDataPath = AED360_ASSETS_DIR;
  engine.persistentDataPath = (fs::path(out) / "data").string();
  fs::create_directories(engine.persistentDataPath);
  engine.prefs().SetInt("language", 1);
  engine.prefs().SetString("LastUpdate", FormatLocalDateTime(std::time(nullptr)));  // no version check
  engine.Install(std::make_unique<plat::CurlHttpClient>());
  RegisterScenes(engine, *config);

  eng::Object* holder = engine.CreateObject("Director");
  engine.DontDestroyOnLoad(holder);
  auto* director = holder->AddComponent<Director>();
  eng::Engine* e = &engine;
  director->steps = {
      {0.1, [] { MainManager::i->LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone); }},
      {0.6,
       [] {
         MainManager::SelectScenario(ScenarioT::ExtraOspedaliero);
         Manager_Flow_Base::i->SwitchPage(PageT::DaeSelector);
       }},
      {0.8,
       [] {
         if (auto* page = dynamic_cast<Page_DaeSelector*>(Manager_Flow_Base::InteractiveI(PageT::DaeSelector)))
           page->ChooseZoll();
       }},
      {2.5, [e] { Shoot(*e, "first"); }, true},
      {2.8, [e] { Shoot(*e, "second"); }, true}};
  engine.scenes().Load(0);

  ASSERT_EQ(testsupport::RunWindowFor(engine, config->serverUrl, 3.5), 0);
}

TEST(DownloadRingWindow, TheRingTurnsWhileTheVideoArrives) {
  if (!render_test::HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  testsupport::TempDir out("ring-window");
  const int rc = render_test::RunUnderXvfb(
      {render_test::SelfPath(), "--gtest_filter=DownloadRingWindowChild.DISABLED_ShowsTheRingTwice",
       "--gtest_also_run_disabled_tests"},
      {std::string(kOutVariable) + "=" + out.path().string()});
  ASSERT_EQ(rc, 0) << "the window run failed";

  const std::vector<render_test::LayoutEntry> layout = render_test::ReadLayout(out.At("first.png.layout"));
  const render_test::LayoutEntry* ring = render_test::FindEntry(layout, kRing);
  ASSERT_TRUE(ring) << "the download panel's ring is not drawn";
  Picture first(out.At("first.png")), second(out.At("second.png"));
  ASSERT_TRUE(first.valid() && second.valid());
  const int x0 = int(ring->left), y0 = int(ring->top), x1 = int(ring->right), y1 = int(ring->bottom);
  const render_test::Rgb blue{30, 90, 160};
  EXPECT_GT(first.Count(x0, y0, x1, y1, blue, 40), 50) << "no ring in the first picture";
  EXPECT_GT(second.Count(x0, y0, x1, y1, blue, 40), 50) << "no ring in the second picture";
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) changed += Picture::Near(first.At(x, y), second.At(x, y), 40) ? 0 : 1;
  EXPECT_GT(changed, 30) << "the ring stands still";
}

}  // namespace
}  // namespace aed
