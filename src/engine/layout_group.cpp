/*
 * Works out where a layout group's children go and how much room the group wants. GroupFlow's
 * constructor takes the padding off the rect and sets a cursor at the first child's leading edge;
 * each Next call returns one rect and moves the cursor, so calls must follow child order.
 */
#include "engine/layout_group.h"

#include <algorithm>

namespace eng {

GroupFlow::GroupFlow(const LayoutGroup& group, const UiRect& rect, Vec2 scale, float mainTotal, int count)
    : group_(group) {
  const Padding& p = group.padding;
  inner_ = {rect.xMin + p.left * scale.x, rect.yMin + p.bottom * scale.y, rect.xMax - p.right * scale.x,
            rect.yMax - p.top * scale.y};
  bool horizontal = group.axis() == LayoutGroup::Axis::Horizontal;
  spacing_ = group.spacing * (horizontal ? scale.x : scale.y);
  float used = mainTotal + spacing_ * float(std::max(count - 1, 0));
  // With 100 units inside, children totalling 60 and two gaps of 5, used is 70; alignment 0.5
  // starts the row 15 in. The vertical case starts from yMax and goes down, as y grows upwards.
  if (horizontal)
    cursor_ = inner_.xMin + (inner_.width() - used) * group.childAlignment.x;
  else
    cursor_ = inner_.yMax - (inner_.height() - used) * group.childAlignment.y;
}

UiRect GroupFlow::Next(Vec2 size) {
  UiRect r;
  if (group_.axis() == LayoutGroup::Axis::Horizontal) {
    float h = group_.expandCrossAxis ? inner_.height() : size.y;
    r.xMin = cursor_;
    r.xMax = cursor_ + size.x;
    r.yMax = inner_.yMax - (inner_.height() - h) * group_.childAlignment.y;
    r.yMin = r.yMax - h;
    cursor_ = r.xMax + spacing_;
  } else {
    float w = group_.expandCrossAxis ? inner_.width() : size.x;
    r.yMax = cursor_;
    r.yMin = cursor_ - size.y;
    r.xMin = inner_.xMin + (inner_.width() - w) * group_.childAlignment.x;
    r.xMax = r.xMin + w;
    cursor_ = r.yMin - spacing_;
  }
  return r;
}

Vec2 GroupPreferredSize(const LayoutGroup& group, float mainTotal, float crossMax, int count) {
  const Padding& p = group.padding;
  float main = mainTotal + group.spacing * float(std::max(count - 1, 0));
  if (group.axis() == LayoutGroup::Axis::Horizontal) return {p.left + p.right + main, p.top + p.bottom + crossMax};
  return {p.left + p.right + crossMax, p.top + p.bottom + main};
}

}  // namespace eng
