#include "app/web/browser_start.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/driver/driver.h"
#include "app/scenes/scene_list.h"
#include "app/web/browser_back_ends.h"
#include "app/web/page_arguments.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "platform/web/web_test_api.h"
#include "platform/web/web_window.h"
#include "platform/web/web_window_page.h"
#include "records/history_completion.h"

namespace aed::web {

namespace {

// Where the page's bundle puts what it preloads (see CMakeLists.txt).
constexpr const char* kBundledConfig = "/config/aed360.json";
constexpr const char* kBundledAssets = "/assets";
// The browser's private storage for the run's own files.
constexpr const char* kDataFolder = "/aed360";

// What the page keeps for as long as it is open.
struct Page {
  eng::LogCapture log;  // before anything logs: the test interface hands every line out
  std::unique_ptr<eng::Engine> engine;
};

int CannotRun(const std::string& why) {
  eng::Log::Error(why);
  plat::web::ShowFailure("The training cannot start: " + why);
  return 1;
}

std::optional<AppConfig> Configuration(const PageArguments& arguments) {
  std::string error;
  std::optional<AppConfig> config = LoadAppConfig(kBundledConfig, &error);
  if (!config) {
    CannotRun(error);
    return std::nullopt;
  }
  if (!config->viewerProfileError.empty()) eng::Log::Error(config->viewerProfileError + "; the default viewer is used");
  if (!arguments.serverUrl.empty()) config->serverUrl = arguments.serverUrl;
  return config;
}

}  // namespace

int StartInBrowser(int argc, char** argv) {
  static Page* page = new Page;  // the page's, never freed: the browser ends it
  const PageArguments arguments = ParsePageArguments(std::vector<std::string>(argv + (argc > 0), argv + argc));
  if (!arguments.error.empty()) eng::Log::Error("web: " + arguments.error + "; the page's own server is used");
  const std::optional<AppConfig> config = Configuration(arguments);
  if (!config) return 1;
  // The console shows problems; debug mode every line.
  eng::Log::SetStderrLines(config->isDebugOn ? eng::Log::StderrLines::All : eng::Log::StderrLines::Problems);
  eng::Log::Info("web: the content server is " + config->serverUrl);

  const eng::Paths paths = eng::PathsInDataFolder(kDataFolder, kBundledAssets);
  if (!eng::CreateDirectories(paths.persistentDataPath))
    return CannotRun("cannot create the data folder " + paths.persistentDataPath);
  page->engine = std::make_unique<eng::Engine>();
  eng::Engine& engine = *page->engine;
  engine.persistentDataPath = paths.persistentDataPath;
  engine.readOnlyDataPath = paths.readOnlyDataPath;
  BrowserBackEnds backEnds = InstallBrowserBackEnds(engine, paths, *config);
  CompleteHistory(engine.persistentDataPath);
  RegisterScenes(engine, *config);
  if (engine.scenes().Count() == 0) return CannotRun("no scenes to run");
  // Queued, not built: the first frame builds it.
  engine.scenes().Load(0);

  plat::web::WebWindowOptions window;
  window.drawer = MakeFrameDrawer();
  window.onShape = std::move(backEnds.onShape);
  window.afterFirstFrame = [](eng::Engine& e) {
    plat::web::InstallTestApi(e, page->log, [](const eng::Engine& en, std::ostream& out) {
      driver::DumpTree(en, nullptr, out);
    });
  };
  return plat::web::StartWebWindow(engine, std::move(window)) ? 0 : 1;
}

}  // namespace aed::web
