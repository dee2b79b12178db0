/*
 * Collects one frame's labels in a shared list that keeps its storage: Clear resets just the
 * count, and later labels overwrite the old entries.
 */
#include "engine/debug_label.h"

#include <vector>

namespace eng {

namespace {
struct LabelList {
  std::vector<DebugLabelEntry> entries;
  size_t count = 0;
};
LabelList g_labels;
}  // namespace

void DebugLabel(float x, float y, float width, float height, std::string_view text) {
  // The list grows only when all its entries are in use, which can invalidate references obtained
  // from At.
  if (g_labels.count == g_labels.entries.size()) g_labels.entries.emplace_back();
  DebugLabelEntry& e = g_labels.entries[g_labels.count++];
  e.x = x;
  e.y = y;
  e.width = width;
  e.height = height;
  e.text.assign(text);
}

size_t DebugLabels::Count() { return g_labels.count; }
const DebugLabelEntry& DebugLabels::At(size_t i) { return g_labels.entries[i]; }
void DebugLabels::Clear() { g_labels.count = 0; }

}  // namespace eng
