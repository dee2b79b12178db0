#include "app/web/browser_back_ends.h"

#include "app/config.h"
#include "engine/device.h"
#include "engine/log.h"

namespace aed::web {

BrowserBackEnds InstallBrowserBackEnds(eng::Engine& engine, const eng::Paths& paths, const AppConfig& config) {
  (void)paths;
  (void)config;
  // The browser's own services come later: the engine's headless ones stand
  // in, with the screen of the page's canvas.
  auto device = std::make_unique<eng::HeadlessDevice>();
  eng::HeadlessDevice* screen = device.get();
  engine.Install(std::move(device));
  eng::Log::Warn(
      "web: preferences, device, HTTP, sound and storage are not in the browser yet: the engine's headless "
      "stand-ins run (nothing is kept across reloads, nothing is downloaded)");
  BrowserBackEnds ends;
  ends.onShape = [screen](const plat::web::CanvasShape& shape) {
    screen->screenWidth = shape.pixelWidth;
    screen->screenHeight = shape.pixelHeight;
    // CSS pixels are 96 to the inch.
    screen->screenDpi = float(96 * shape.PixelRatio());
  };
  return ends;
}

std::unique_ptr<plat::web::FrameDrawer> MakeFrameDrawer() {
  eng::Log::Warn("web: the shared renderer is not in the browser yet: frames show the page's background only");
  return nullptr;
}

}  // namespace aed::web
