#pragma once
#include <optional>

namespace eng {
class Engine;
}
namespace plat {
class DesktopWindow;
}

namespace aed {

struct Options;

// The exit status when the window cannot run as asked (no display, no file to
// --play), said on the terminal; checked before any back end starts.
std::optional<int> WindowRefused(const Options& options);

// Runs the application in its window until it is closed; the exit status.
// The first scene is queued, not yet built.
// With --screenshot FILE the active tree with its texts goes to FILE.tree.
int RunWindowed(eng::Engine& engine, plat::DesktopWindow& window, const Options& options);

}  // namespace aed
