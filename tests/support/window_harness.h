#pragma once
// Runs programs in a virtual X display with software OpenGL and reads the
// pictures they save.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/process.h"

namespace render_test {

inline bool HaveXvfbRun() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/xvfb-run").c_str(), X_OK) == 0) return true;
  return false;
}

inline std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

// The application next to the test binaries (build/aed360 for build/tests/test_platform_sdl).
inline std::string ApplicationPath() {
  if (const char* p = std::getenv("AED360_BINARY"); p && *p) return p;
  return (std::filesystem::path(SelfPath()).parent_path().parent_path() / "aed360").string();
}

// Runs `args` under xvfb-run on a screen of `screen` pixels (1280x720 unless
// told) with Mesa's software renderer and the extra environment; the exit
// status, or -1 when it could not be started or had to be stopped after
// `timeoutSeconds`.
inline int RunUnderXvfb(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                        int timeoutSeconds = 120, const std::string& screen = "1280x720") {
  // Display numbers are searched from one of our own, so that runs started
  // at the same moment do not race for the same display.
  std::string first = std::to_string(100 + getpid() % 800);
  std::vector<std::string> all = {"xvfb-run", "-a", "-n", first, "-s", "-screen 0 " + screen + "x24"};
  all.insert(all.end(), args.begin(), args.end());
  // The GL driver and D-Bus keep allocations until the process ends, so a
  // sanitizer build checks the window run for memory errors but not leaks.
  const char* asan = std::getenv("ASAN_OPTIONS");
  testsupport::ProcessOptions options;
  options.timeoutSeconds = timeoutSeconds;
  options.capture = false;
  options.env = {"LIBGL_ALWAYS_SOFTWARE=1", std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"};
  options.env.insert(options.env.end(), extraEnv.begin(), extraEnv.end());
  return testsupport::RunProcess(all, options).status;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A picture in memory, RGBA.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return;
    surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool valid() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  // Pixels in [x0, x1) x [y0, y1) within `tolerance` of a colour on every channel.
  int Count(int x0, int y0, int x1, int y1, Rgb c, int tolerance) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Near(At(x, y), c, tolerance)) ++n;
    return n;
  }
  int DistinctColours() const {
    std::vector<uint32_t> seen;
    for (int y = 0; y < height(); y += 2)
      for (int x = 0; x < width(); x += 2) {
        Rgb c = At(x, y);
        uint32_t key = uint32_t(c.r << 16 | c.g << 8 | c.b);
        bool known = false;
        for (uint32_t s : seen) known |= s == key;
        if (!known && seen.size() < 64) seen.push_back(key);
      }
    return int(seen.size());
  }
  static bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// One line of a screen layout written beside a screenshot.
struct LayoutEntry {
  std::string path;
  float left = 0, top = 0, right = 0, bottom = 0;
  int r = 0, g = 0, b = 0, a = 0;
  std::string picture;  // "-": a plain rect
};

inline std::vector<LayoutEntry> ReadLayout(const std::string& path) {
  std::vector<LayoutEntry> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
    LayoutEntry e;
    e.path = line.substr(0, tab1);
    std::istringstream rect(line.substr(tab1 + 1, tab2 - tab1 - 1)), colour(line.substr(tab2 + 1));
    rect >> e.left >> e.top >> e.right >> e.bottom;
    colour >> e.r >> e.g >> e.b >> e.a >> e.picture;
    out.push_back(e);
  }
  return out;
}

// The entry of the object at `path`, or null when it was not drawn.
inline const LayoutEntry* FindEntry(const std::vector<LayoutEntry>& layout, const std::string& path) {
  for (const LayoutEntry& e : layout)
    if (e.path == path) return &e;
  return nullptr;
}

}  // namespace render_test
