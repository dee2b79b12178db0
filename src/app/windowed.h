#pragma once
#include <string>

namespace eng {
class Engine;
}

namespace aed {

struct Options;

// Runs the application in its window until it is closed; the exit status.
// The first scene is queued, not yet built, so the window can set its own
// back ends (device, audio output) before the first frame. serverUrl: the
// content server the window's device answers reachability for.
int RunWindowed(eng::Engine& engine, const Options& options, const std::string& serverUrl);

}  // namespace aed
