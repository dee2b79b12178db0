#include "app/windowed.h"

#include <cstdio>

namespace aed {

int RunWindowed(eng::Engine&, const Options&) {
  std::fprintf(stderr, "aed360: the window is not available in this build; use --headless\n");
  return 2;
}

}  // namespace aed
