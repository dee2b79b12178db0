#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// One immediate-mode label: a rect in window pixels from the top left.
struct DebugLabelEntry {
  float x = 0, y = 0, width = 0, height = 0;
  std::string text;
};

// Draws a text in a screen rect for one frame (call it from OnGUI each frame
// it should show). Entries are reused, so recording the same labels frame
// after frame allocates nothing.
void DebugLabel(float x, float y, float width, float height, std::string_view text);

// What was recorded since the last Clear, in call order. The window draws
// these and then clears them, once a frame.
class DebugLabels {
 public:
  static size_t Count();
  static const DebugLabelEntry& At(size_t i);
  static void Clear();
};

}  // namespace eng
