#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

namespace plat::web {

// What the browser's services of a run need to know.
struct WebServicesSetup {
  // The localStorage key the preferences live under.
  std::string prefsKey = "aed360.prefs";
  // Clips as "<name>.wav" (the preloaded assets' sounds); "" or missing: silent clips.
  std::string soundFolder;
  // The languages the application has catalogues for: the browser's first
  // preferred one of these is the device's language.
  std::vector<std::string> knownLanguages = {"it", "en"};
};

// The process's storage in the browser (WebStorage on PersistentFolder()):
// installed first, before the data folder is claimed or any file is read.
void InstallStorage();

// Fills the engine's service slots for a run in the browser: preferences in
// localStorage, the browser's device (language, reachability, storage
// estimate, links in a new tab, the orientation sensor as the gyroscope, the
// screen kept awake), HTTP on emscripten_fetch, sound on Web Audio, video on
// the page's video elements, asset archives refused with a reason. The stereo
// viewer (WebViewer) is the composition root's to install, with the window.
// Install before the first scene is
// built. The composition root calls, in this order:
//   plat::web::InstallStorage();
//   plat::web::InstallServices(engine, setup);
void InstallServices(eng::Engine& engine, const WebServicesSetup& setup);

}  // namespace plat::web
