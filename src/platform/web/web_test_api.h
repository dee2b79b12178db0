#pragma once
#include <functional>
#include <ostream>

#include "engine/engine.h"
#include "engine/log.h"

namespace plat::web {

// The page's test interface, window.aed360, for browser tests driving the
// page as a user would:
//   ready       true
//   tree()      the active tree as text (`dumpTree` writes it)
//   centre(p)   {x, y}: the centre in CSS pixels of the viewport of the
//               active screen-canvas object at "Root/child/...", or null
//   logText()   every log line so far (as `log` holds them), joined by "\n"
// Install after the first frame; the engine and the log outlive the page.
void InstallTestApi(const eng::Engine& engine, const eng::LogCapture& log,
                    std::function<void(const eng::Engine&, std::ostream&)> dumpTree);

}  // namespace plat::web
