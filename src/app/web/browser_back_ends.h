#pragma once
#include <memory>

#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/viewer_profile.h"
#include "platform/web/web_viewer.h"
#include "platform/web/web_window.h"

namespace aed::web {

// The browser's storage for the process: installed first, before any file is read.
void InstallBrowserStorage();

// The data folders of a run in the page: the persistent folder the storage
// keeps across visits, the bundled assets.
eng::Paths BrowserPaths();

// Fills the engine's service slots for the page (preferences, device, HTTP,
// sound); installed before the first scene is built.
void InstallBrowserServices(eng::Engine& engine, const eng::Paths& paths);

// The stereo viewer of the page, drawn for the configured viewer profile;
// the engine owns it.
std::unique_ptr<plat::web::WebViewer> MakeViewer(const eng::ViewerProfile& profile);

// What draws the frames in the page's WebGL 2 context: the window's shared
// renderer, with texts and pictures through stb, the engine's video players'
// pictures on the sphere, in the viewer's stereo view while it shows (viewer
// may be null).
std::unique_ptr<plat::web::FrameDrawer> MakeFrameDrawer(const eng::Engine& engine, plat::web::WebViewer* viewer);

}  // namespace aed::web
