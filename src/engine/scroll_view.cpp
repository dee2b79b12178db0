#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/object.h"

namespace eng {

Object* ScrollView::Content() const {
  if (Object* c = content.get()) return c->parent() == &object() ? c : nullptr;
  return object().ChildCount() > 0 ? object().Child(0) : nullptr;
}

namespace {
// Applies a delta in units to a normalized position over a range; `sign`
// says which way a positive delta moves the position.
bool Move(float& normalized, float delta, float range, float sign) {
  if (range <= 0 || delta == 0) return false;
  float before = normalized;
  normalized = std::clamp(normalized + sign * delta / range, 0.0f, 1.0f);
  return normalized != before;
}
}  // namespace

bool ScrollView::ScrollBy(Vec2 delta, Vec2 viewportSize, Vec2 contentSize) {
  bool moved = false;
  // Dragging up (positive dy) shows what lies below: the position goes towards 0.
  if (vertical) moved |= Move(verticalNormalizedPosition, delta.y, contentSize.y - viewportSize.y, -1);
  // Dragging left (negative dx) shows what lies to the right: towards 1.
  if (horizontal) moved |= Move(horizontalNormalizedPosition, delta.x, contentSize.x - viewportSize.x, -1);
  return moved;
}

}  // namespace eng
