#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_rect.h"

namespace eng {

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges the active children of its object one after another along an
// axis, in child order, and overrides their anchors and positions. Sizes are
// the children's own (sizeDelta, or what a ContentSizeFitter gives them).
class LayoutGroup : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  // Where the children sit when they take less room than the group:
  // 0 = left / top, 0.5 = centre, 1 = right / bottom, per axis.
  Vec2 childAlignment{0, 0};
  Padding padding;
  float spacing = 0;
  // Children fill the group across the axis (less the padding).
  bool expandCrossAxis = false;

  Axis axis() const { return axis_; }

 protected:
  explicit LayoutGroup(Axis axis) : axis_(axis) {}

 private:
  Axis axis_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

// Places a group's children one after another inside the group's rect.
// Sizes are in canvas units; `scale` multiplies padding and spacing.
class GroupFlow {
 public:
  // mainTotal: the children's sizes along the axis added up; count: how many.
  GroupFlow(const LayoutGroup& group, const UiRect& rect, Vec2 scale, float mainTotal, int count);
  // The rect of the next child, given its size.
  UiRect Next(Vec2 size);

 private:
  const LayoutGroup& group_;
  UiRect inner_;
  float spacing_;
  float cursor_;
};

// The size a group asks for: padding, then the children along the axis with
// spacing between them, and the largest child across it.
Vec2 GroupPreferredSize(const LayoutGroup& group, float mainTotal, float crossMax, int count);

// Sizes its object to its content on the chosen axes: a layout group's
// children with padding and spacing, or a label's text (its width unwrapped,
// its height wrapped at the rect's width).
class ContentSizeFitter : public Component {
 public:
  bool fitWidth = false;
  bool fitHeight = true;
};

}  // namespace eng
