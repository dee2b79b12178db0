#include "app/web/browser_start.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/data_folders.h"
#include "app/driver/driver.h"
#include "app/scenes/scene_list.h"
#include "app/web/browser_back_ends.h"
#include "app/web/page_arguments.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/instance_lock.h"
#include "engine/log.h"
#include "engine/work_aside.h"
#include "platform/web/web_test_api.h"
#include "platform/web/web_window.h"
#include "platform/web/web_window_page.h"
#include "records/history_completion.h"

namespace aed::web {

namespace {

// Where the page's bundle puts the configuration (see CMakeLists.txt).
constexpr const char* kBundledConfig = "/config/aed360.json";

// What the page keeps for as long as it is open.
struct Page {
  eng::LogCapture log;  // before anything logs: the test interface hands every line out
  std::optional<eng::InstanceLock> lock;
  std::unique_ptr<eng::Engine> engine;
};

int CannotRun(const std::string& why, const std::string& say) {
  eng::Log::Error(why);
  plat::web::ShowFailure(say);
  return 1;
}

std::optional<AppConfig> Configuration(const PageArguments& arguments) {
  std::string error;
  std::optional<AppConfig> config = LoadAppConfig(kBundledConfig, &error);
  if (!config) {
    CannotRun(error, "The training cannot start: its configuration is damaged (" + error + ").");
    return std::nullopt;
  }
  if (!config->viewerProfileError.empty()) eng::Log::Error(config->viewerProfileError + "; the default viewer is used");
  if (!arguments.serverUrl.empty()) config->serverUrl = arguments.serverUrl;
  return config;
}

// The data folder, made when missing and claimed for this tab; false (said
// on the page) when another tab of this browser runs on it: the two would
// delete each other's downloads.
bool ClaimDataFolder(Page& page, const eng::Paths& paths) {
  if (!eng::CreateDirectories(paths.persistentDataPath)) {
    CannotRun("cannot create the data folder " + paths.persistentDataPath,
              "The training cannot start: this browser gives it no storage.");
    return false;
  }
  page.lock.emplace(eng::JoinPath(paths.persistentDataPath, kInstanceLockName));
  if (page.lock->HeldElsewhere()) {
    CannotRun("the data folder " + paths.persistentDataPath + " is in use by another tab",
              "The training is open in another tab of this browser. Close it there, then reload this page.");
    return false;
  }
  if (!page.lock->Held())
    eng::Log::Warn("cannot claim the data folder for this tab alone (" + page.lock->Error() + "); it goes on");
  return true;
}

}  // namespace

int StartInBrowser(int argc, char** argv) {
  static Page* page = new Page;  // the page's, never freed: the browser ends it
  // The page has one thread: work set aside runs where it is awaited.
  eng::AllowWorkAsideThreads(false);
  // Before any file is read: the page's files are the browser's storage.
  InstallBrowserStorage();
  const PageArguments arguments = ParsePageArguments(std::vector<std::string>(argv + (argc > 0), argv + argc));
  if (!arguments.error.empty()) eng::Log::Error("web: " + arguments.error + "; the configuration's server is used");
  const std::optional<AppConfig> config = Configuration(arguments);
  if (!config) return 1;
  // The console shows problems; debug mode every line.
  eng::Log::SetStderrLines(config->isDebugOn ? eng::Log::StderrLines::All : eng::Log::StderrLines::Problems);
  eng::Log::Info("web: the content server is " + config->serverUrl);

  const eng::Paths paths = BrowserPaths();
  if (!ClaimDataFolder(*page, paths)) return 1;
  page->engine = std::make_unique<eng::Engine>();
  eng::Engine& engine = *page->engine;
  engine.persistentDataPath = paths.persistentDataPath;
  engine.readOnlyDataPath = paths.readOnlyDataPath;
  InstallBrowserServices(engine, paths);
  std::unique_ptr<plat::web::WebViewer> viewer = MakeViewer(config->viewerProfile);
  plat::web::WebViewer* theViewer = viewer.get();
  theViewer->SetAlwaysStereo(arguments.stereoView);
  engine.Install(std::move(viewer));
  CompleteHistory(engine.persistentDataPath);
  RegisterScenes(engine, *config);
  if (engine.scenes().Count() == 0)
    return CannotRun("no scenes to run", "The training cannot start: it has no scenes.");
  // Queued, not built: the first frame builds it.
  engine.scenes().Load(0);

  plat::web::WebWindowOptions window;
  window.viewer = theViewer;
  window.drawer = MakeFrameDrawer(engine, theViewer);
  window.afterFirstFrame = [](eng::Engine& e) {
    plat::web::InstallTestApi(e, page->log,
                              [](const eng::Engine& en, std::ostream& out) { driver::DumpTree(en, nullptr, out); });
  };
  return plat::web::StartWebWindow(engine, std::move(window)) ? 0 : 1;
}

}  // namespace aed::web
