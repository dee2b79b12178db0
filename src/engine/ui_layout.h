#pragma once
#include <optional>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/rich_text.h"
#include "engine/ui.h"
#include "engine/ui_rect.h"

namespace eng {

// Rect layout of the canvases.
//
// Canvas units, y up. A child's rect comes from its parent's rect as usual:
// anchorMin/anchorMax pick a region of the parent's rect (0,0 = bottom left,
// 1,1 = top right); sizeDelta is added to that region's size; the pivot
// (0..1 inside the child's own rect) sits at the anchors' reference point
// plus anchoredPosition. localScale then scales the rect about its pivot and
// scales everything under it. Rotation is not applied to rects.
//
// A screen canvas fits its referenceSize inside the window and spans the
// whole window: one canvas unit is min(W / refW, H / refH) pixels. A world
// canvas is referenceSize units around its object's pivot, placed in the 3D
// scene by the object's transform, one unit being worldScale metres.

struct ScreenSize {
  int width = 0, height = 0;
};
// The engine's device screen (the window's drawable size in the window).
ScreenSize ScreenSizeOf(const Engine& engine);

struct ScreenFit {
  float pixelsPerUnit = 1;
  Vec2 size;  // the window in canvas units
};
ScreenFit FitScreenCanvas(const Canvas& canvas, ScreenSize screen);

// Window pixels: origin at the top left, y down.
Vec2 CanvasToPixel(const ScreenFit& fit, ScreenSize screen, Vec2 canvasPoint);
Vec2 PixelToCanvas(const ScreenFit& fit, ScreenSize screen, Vec2 pixel);
// The rect in window pixels (xMin, yMin is the top left corner).
UiRect CanvasRectToPixels(const ScreenFit& fit, ScreenSize screen, const UiRect& rect);

// Where an object is: its rect in canvas units and the scale that applies to
// its children's sizes and offsets (its own localScale and every parent's).
struct UiFrame {
  UiRect rect;
  Vec2 scale{1, 1};
};

// The outermost canvas at or above the object, or null.
Canvas* CanvasOf(const Object& object);
// The root rect of a canvas: the whole window for a screen canvas.
UiFrame CanvasRootFrame(const Canvas& canvas, ScreenSize screen);
// The object's frame, or nothing when it is not under a canvas.
std::optional<UiFrame> FrameOf(const Object& object, ScreenSize screen,
                               const TextMeasurer& measurer = ActiveTextMeasurer());
// The centre of the object's rect in window pixels from the top left, where a
// tap on it lands; nothing when it is inactive or on no screen canvas.
std::optional<Vec2> ScreenCentreOf(const Object& object, ScreenSize screen);

// World canvases in the scene: canvas unit (x, y) lies at
// position + rotation * (x * sx, y * sy, 0) of the canvas object, where
// (sx, sy) is worldScale times the object's lossy scale; the canvas faces -z.
Vec3 WorldCanvasToScene(const Canvas& canvas, Vec2 canvasPoint);
// Where a ray meets a world canvas's plane, in canvas units; nothing when it
// runs along the plane or away from it.
std::optional<Vec2> RayToWorldCanvas(const Canvas& canvas, Vec3 origin, Vec3 direction);

// The size an object asks for in its own units: sizeDelta, or on the axes a
// ContentSizeFitter fits, its group's or its label's content. widthHint is
// the width a fitted label wraps at.
Vec2 PreferredSize(const Object& object, float widthHint, const TextMeasurer& measurer);

// A label's text laid out in its frame: canvas units; the block is as wide as
// the rect and centred in it vertically.
struct LabelLayout {
  RichText text;
  TextLayout layout;
  float fontSize = 0;  // canvas units
  Vec2 origin;         // canvas point of the block's top left corner
  // Canvas point to block coordinates (x right, y down from the top left).
  Vec2 ToBlock(Vec2 canvasPoint) const { return {canvasPoint.x - origin.x, origin.y - canvasPoint.y}; }
};
TextFormat LabelFormat(const RichTextLabel& label, const UiFrame& frame);
LabelLayout LayOutLabel(const RichTextLabel& label, const UiFrame& frame, const TextMeasurer& measurer);

// One object met while walking a canvas.
struct UiNode {
  const Object* object = nullptr;
  UiFrame frame;
  float alpha = 1;       // UiGroup alphas multiplied down the hierarchy
  bool raycasts = true;  // no group above turns raycasts off
  bool clipped = false;  // inside a ScrollView: only `clip` is visible
  UiRect clip;
};

class UiVisitor {
 public:
  virtual ~UiVisitor() = default;
  // Return false to skip the object's children.
  virtual bool Enter(const UiNode& node) = 0;
  virtual void Leave(const UiNode& node) { (void)node; }
};

// Visits the active objects of a canvas in drawing order (parents before
// children, earlier siblings before later ones). Allocates nothing.
void WalkCanvas(const Object& canvasObject, ScreenSize screen, const TextMeasurer& measurer, UiVisitor& visitor);

// Calls fn(Object&, Canvas&) for every active canvas root, in drawing order.
template <class Fn>
void ForEachCanvas(const Engine& engine, Fn&& fn);

namespace detail {
template <class Fn>
void ForEachCanvasUnder(Object& o, Fn& fn) {
  if (!o.activeInHierarchy() || o.IsPendingDestroy()) return;
  if (Canvas* c = o.GetComponent<Canvas>(); c && c->enabled()) {
    fn(o, *c);
    return;
  }
  for (size_t i = 0; i < o.ChildCount(); ++i) ForEachCanvasUnder(*o.Child(i), fn);
}
}  // namespace detail

template <class Fn>
void ForEachCanvas(const Engine& engine, Fn&& fn) {
  for (size_t i = 0; i < engine.RootCount(); ++i) detail::ForEachCanvasUnder(*engine.Root(i), fn);
}

}  // namespace eng
