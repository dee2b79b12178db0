/*
 * Rectangle arithmetic on minimum and maximum edges, with no reordering of edges that arrive
 * swapped.
 */
#pragma once
#include <algorithm>

#include "engine/math.h"

namespace eng {

// An axis-aligned rectangle. On a canvas: canvas units, y up.
struct UiRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;

  static UiRect FromMinSize(Vec2 min, Vec2 size) { return {min.x, min.y, min.x + size.x, min.y + size.y}; }
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  Vec2 size() const { return {width(), height()}; }
  Vec2 center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  // All four edges count as inside, so a rect of zero size still contains its one point although
  // Empty() is true for it.
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  bool Empty() const { return xMax <= xMin || yMax <= yMin; }
  UiRect Translated(Vec2 d) const { return {xMin + d.x, yMin + d.y, xMax + d.x, yMax + d.y}; }
  // Rects that do not overlap give swapped edges: 0..10 and 20..30 yield xMin 20 and xMax 10,
  // which Empty() reports and Contains() rejects.
  static UiRect Intersect(const UiRect& a, const UiRect& b) {
    return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
  }
  friend bool operator==(const UiRect& a, const UiRect& b) {
    return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
  }
};

}  // namespace eng
