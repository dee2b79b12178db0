#pragma once
#include <string>

namespace plat {

// Starts xdg-open with the URL as its one argument (no shell), detached: the
// opener is not waited for and leaves no zombie. False (logged) when the URL
// is not eng::IsOpenableUrl or xdg-open cannot be started.
bool OpenUrlWithXdgOpen(const std::string& url);

}  // namespace plat
