#include "app/windowed.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "engine/engine.h"
#include "platform/sdl/window_loop.h"

namespace aed {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Until the command line has them: AED360_SCREENSHOT=FILE, AED360_QUIT_AFTER=S,
// AED360_FRAME_TIMES=FILE and AED360_WINDOW_SIZE=WxH.
plat::WindowOptions WindowOptionsFromEnvironment() {
  plat::WindowOptions w;
  w.screenshotPath = Env("AED360_SCREENSHOT");
  w.frameTimesPath = Env("AED360_FRAME_TIMES");
  std::string quit = Env("AED360_QUIT_AFTER");
  if (!quit.empty()) {
    char* end = nullptr;
    double s = std::strtod(quit.c_str(), &end);
    if (end && *end == '\0' && s >= 0) w.quitAfter = s;
    else std::fprintf(stderr, "aed360: AED360_QUIT_AFTER=%s is not a number of seconds; ignored\n", quit.c_str());
  }
  std::string size = Env("AED360_WINDOW_SIZE");
  if (!size.empty() && std::sscanf(size.c_str(), "%dx%d", &w.width, &w.height) != 2) w.width = w.height = 0;
  return w;
}

}  // namespace

int RunWindowed(eng::Engine& engine, const Options&) {
  if (!plat::HasDisplay()) {
    std::fprintf(stderr,
                 "aed360: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are empty); "
                 "run without a window with: aed360 --headless --script FILE\n");
    return 2;
  }
  return plat::RunWindow(engine, WindowOptionsFromEnvironment());
}

}  // namespace aed
