#pragma once
#include <optional>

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
int RunWindowed(plat::DesktopWindow& window, const Options& options);

}  // namespace aed
