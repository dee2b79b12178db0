#include "app/web/browser_back_ends.h"

#include "engine/files.h"
#include "engine/log.h"
#include "platform/web/web_services.h"
#include "platform/web/web_storage.h"

namespace aed::web {

namespace {

// Where the page's bundle puts the assets (see CMakeLists.txt).
constexpr const char* kBundledAssets = "/assets";

}  // namespace

void InstallBrowserStorage() { plat::web::InstallStorage(); }

eng::Paths BrowserPaths() { return eng::PathsInDataFolder(plat::web::PersistentFolder(), kBundledAssets); }

void InstallBrowserServices(eng::Engine& engine, const eng::Paths& paths) {
  plat::web::WebServicesSetup setup;
  setup.soundFolder = eng::JoinPath(paths.readOnlyDataPath, "Sounds");
  plat::web::InstallServices(engine, setup);
}

std::unique_ptr<plat::web::FrameDrawer> MakeFrameDrawer() {
  eng::Log::Warn("web: the shared renderer is not in the browser yet: frames show the page's background only");
  return nullptr;
}

}  // namespace aed::web
