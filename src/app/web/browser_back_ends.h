#pragma once
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/paths.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_window.h"

namespace aed {
struct AppConfig;
}

namespace aed::web {

// What the page's window tells the back ends.
struct BrowserBackEnds {
  // The device's screen follows the canvas's drawing buffer.
  std::function<void(const plat::web::CanvasShape&)> onShape;
};

// Fills the engine's slots for the page (preferences, device, HTTP, sound,
// storage); installed before the first scene is built.
BrowserBackEnds InstallBrowserBackEnds(eng::Engine& engine, const eng::Paths& paths, const AppConfig& config);

// What draws the frames in the page's WebGL 2 context; null: the window's
// plain background.
std::unique_ptr<plat::web::FrameDrawer> MakeFrameDrawer();

}  // namespace aed::web
