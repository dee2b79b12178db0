/*
 * Translates the browser's key names and wheel deltas into the engine's keys and steps, keeping no
 * state. Function keys are worked out from their number, the others looked up in a table.
 */
#include "platform/web/web_input_keys.h"

#include <array>
#include <cmath>

namespace plat::web {

namespace {

struct Named {
  std::string_view dom;
  eng::Key key;
};

// The size must match the rows: a spare entry would have an empty name and match an empty key.
constexpr std::array<Named, 13> kKeys{{
    {"Tab", eng::Key::Tab},
    {"Enter", eng::Key::Enter},
    {" ", eng::Key::Space},
    {"Escape", eng::Key::Escape},
    {"1", eng::Key::Alpha1},
    {"2", eng::Key::Alpha2},
    {"ArrowLeft", eng::Key::LeftArrow},
    {"ArrowRight", eng::Key::RightArrow},
    {"ArrowUp", eng::Key::UpArrow},
    {"ArrowDown", eng::Key::DownArrow},
    {"PageUp", eng::Key::PageUp},
    {"PageDown", eng::Key::PageDown},
    // Old browsers' name of the space bar.
    {"Spacebar", eng::Key::Space},
}};

// Browsers report a wheel notch as about 100 pixels, or 3 lines.
constexpr double kPixelsPerNotch = 100;
constexpr double kLinesPerNotch = 3;

std::optional<eng::Key> FunctionKey(std::string_view dom) {
  // "F5" gives 5 and so F1 + 4; "F", "F05" and "F13" give nothing. F1 to F12 must stay consecutive
  // in eng::Key.
  if (dom.size() < 2 || dom.size() > 3 || dom[0] != 'F') return std::nullopt;
  int n = 0;
  for (char c : dom.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12 || dom[1] == '0') return std::nullopt;
  return eng::Key(int(eng::Key::F1) + n - 1);
}

}  // namespace

std::optional<eng::Key> EngineKeyOfDomKey(std::string_view domKey) {
  if (std::optional<eng::Key> f = FunctionKey(domKey)) return f;
  for (const Named& n : kKeys)
    if (n.dom == domKey) return n.key;
  return std::nullopt;
}

float WheelSteps(double deltaY, unsigned long deltaMode) {
  if (!std::isfinite(deltaY)) return 0;
  double notches = deltaY;  // pages: one a notch
  if (deltaMode == 0) notches = deltaY / kPixelsPerNotch;
  if (deltaMode == 1) notches = deltaY / kLinesPerNotch;
  // The sign turns over: 100 pixels towards the user is -1 step, and -6 lines is 2.
  return float(-notches);
}

}  // namespace plat::web
