#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

// A viewport that clips everything under it and moves its content child by
// the scroll position. The content is a direct child of the viewport (the
// first child unless set); its size against the viewport's gives the range.
class ScrollView : public Component {
 public:
  Ref<Object> content;
  bool horizontal = false;
  bool vertical = true;
  // Canvas units moved per wheel step.
  float scrollSensitivity = 60;

  // 1 = top, 0 = bottom.
  float verticalNormalizedPosition = 1;
  // 0 = left, 1 = right.
  float horizontalNormalizedPosition = 0;

  // Signs that there is more than the viewport shows, drawn only while the
  // content is taller than it: a bar along the right edge, inside, whose
  // thumb shows how much is in view and where; and an edge beyond which more
  // lies fading into the viewport's own colour (its image's).
  struct ScrollCues {
    bool shown = false;
    float barWidth = 12;  // canvas units
    float inset = 5;      // the bar from the viewport's edges
    float fadeHeight = 150;
    Color track{0.86f, 0.88f, 0.90f, 1};
    Color thumb{0.12f, 0.48f, 0.30f, 1};
  };
  ScrollCues scrollCues;

  Object* Content() const;

  // Moves the content by a delta in the viewport's canvas units (y up: a
  // positive dy pulls the content up, as a finger dragging upwards does),
  // within the range that the two sizes leave. Returns whether it moved.
  bool ScrollBy(Vec2 delta, Vec2 viewportSize, Vec2 contentSize);

  // Layout is computed from the scene each time it is needed, so there is
  // nothing to rebuild; this exists for callers that ask for it after changes.
  void RebuildLayout() {}
};

}  // namespace eng
