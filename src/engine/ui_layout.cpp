/*
 * Turns a canvas's tree of objects into rectangles in canvas units with y up, and converts points
 * between those units, window pixels and the 3D scene. WalkCanvas starts from the root frame and
 * goes down the tree depth first: each parent's frame places its children, and alpha, raycast
 * state and clip pass down to the visitor. FrameOf finds one object's frame by going up to the
 * canvas and placing children with the same ChildPlacer, so both routes agree. Sizes that depend
 * on content come from PreferredSize, which calls itself through MeasureGroup for nested groups.
 * Label measurements go through one shared cache without a lock, so calls that measure must not
 * run at the same time.
 */
#include "engine/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/device.h"
#include "engine/layout_group.h"
#include "engine/scroll_view.h"

namespace eng {

namespace {

// A disabled component counts as absent, so switching off a layout group, for example, makes its
// children fall back to their anchors.
template <class T>
const T* Enabled(const Object& o) {
  const T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Content sizes of labels, kept until the label's text or size changes so that
// laying out a frame does not lay out text again.
class LabelSizeCache {
 public:
  // x: the unwrapped width; y: the height when wrapped at `width`.
  Vec2 Size(const RichTextLabel& label, float width, const TextMeasurer& measurer) {
    Entry& e = entries_[&label];
    // The address alone does not identify a label, since a new one may be allocated where a
    // destroyed one was. The entry holds on to the old life token, so the two tokens cannot
    // compare equal. The width is compared exactly, and any difference measures again.
    if (e.life != label.LifeToken() || e.measurer != &measurer || e.fontSize != label.fontSize || e.width != width ||
        e.wrap != label.wrap || e.text != label.text) {
      e.life = label.LifeToken();
      e.measurer = &measurer;
      e.fontSize = label.fontSize;
      e.width = width;
      e.wrap = label.wrap;
      e.text = label.text;
      RichText text = ParseRichText(label.text, label.color);
      // The first layout has no box and no wrapping and gives the natural width; the same format
      // is then changed to the real box for the height.
      TextFormat format{label.fontSize, 0, false, label.align};
      float unwrapped = LayOutText(text, format, measurer).width;
      format.boxWidth = width;
      format.wrap = label.wrap;
      e.size = {unwrapped, LayOutText(text, format, measurer).height};
      // The reference e stays usable after the sweep: its label is alive, so its entry is kept,
      // and erasing other entries of an unordered_map does not move it.
      if (entries_.size() > sweepAt_) Sweep();
    }
    return e.size;
  }

 private:
  struct Entry {
    std::shared_ptr<bool> life;
    const TextMeasurer* measurer = nullptr;
    float fontSize = 0, width = 0;
    bool wrap = false;
    std::string text;
    Vec2 size;
  };

  // Drops entries whose label has died. The next limit grows with what is left, which keeps sweeps
  // rare: with 100 live labels the next one comes when the map holds more than 264 entries.
  void Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();)
      it = (it->second.life && *it->second.life) ? std::next(it) : entries_.erase(it);
    sweepAt_ = entries_.size() * 2 + 64;
  }

  std::unordered_map<const RichTextLabel*, Entry> entries_;
  size_t sweepAt_ = 64;
};

LabelSizeCache g_labelSizes;

bool IsHorizontal(const LayoutGroup& g) { return g.axis() == LayoutGroup::Axis::Horizontal; }

// The width a child of a group wraps its text at (own units).
float ChildWidthHint(const LayoutGroup& g, float groupWidth, const Object& child) {
  // The child will be stretched across the group, so its text wraps at the inner width: a group
  // 1000 wide with 20 of padding on both sides gives 960.
  if (!IsHorizontal(g) && g.expandCrossAxis) return groupWidth - g.padding.left - g.padding.right;
  return child.transform().sizeDelta.x;
}

struct GroupContent {
  float mainTotal = 0, crossMax = 0;
  int count = 0;
};

// The children's sizes in the group's own units (groupWidth likewise).
GroupContent MeasureGroup(const Object& o, const LayoutGroup& g, float groupWidth, const TextMeasurer& m) {
  GroupContent c;
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    const Object& child = *o.Child(i);
    // Inactive children take no room; the callers of ChildPlacer skip them too, so the total and
    // count match what is placed.
    if (!child.activeSelf()) continue;
    Vec2 s = PreferredSize(child, ChildWidthHint(g, groupWidth, child), m);
    c.mainTotal += IsHorizontal(g) ? s.x : s.y;
    c.crossMax = std::max(c.crossMax, IsHorizontal(g) ? s.y : s.x);
    ++c.count;
  }
  return c;
}

// Scales the rect about its pivot and passes the multiplied scale on for the children. With a
// pivot of 0.5 and a scale of 2, an extent of 0 to 100 becomes -50 to 150. In a layout group this
// comes after the flow has handed out the slot, so scaling a child does not push its siblings.
UiFrame ApplyLocalScale(const Transform& t, UiRect r, Vec2 parentScale) {
  Vec2 ls{t.localScale.x, t.localScale.y};
  if (ls.x != 1 || ls.y != 1) {
    float px = r.xMin + r.width() * t.pivot.x;
    float py = r.yMin + r.height() * t.pivot.y;
    r = {px + (r.xMin - px) * ls.x, py + (r.yMin - py) * ls.y, px + (r.xMax - px) * ls.x, py + (r.yMax - py) * ls.y};
  }
  return {r, {parentScale.x * ls.x, parentScale.y * ls.y}};
}

// Anchors, sizeDelta, pivot and anchoredPosition inside the parent's rect.
UiRect AnchoredRect(const Object& child, const UiFrame& parent, const TextMeasurer& m) {
  const Transform& t = child.transform();
  const UiRect& p = parent.rect;
  const Vec2 s = parent.scale;
  // The anchors are fractions of the parent's rect. Where they differ, sizeDelta is added to the
  // span between them: anchors 0 and 1 in a parent 1000 wide with a sizeDelta of -40 give a width
  // of 960.
  float ax0 = p.xMin + p.width() * t.anchorMin.x, ax1 = p.xMin + p.width() * t.anchorMax.x;
  float ay0 = p.yMin + p.height() * t.anchorMin.y, ay1 = p.yMin + p.height() * t.anchorMax.y;

  Vec2 sd = t.sizeDelta;
  if (const auto* fit = Enabled<ContentSizeFitter>(child)) {
    // An axis is fitted to its content only when its two anchors coincide; a stretched axis takes
    // its size from the parent.
    bool fitX = fit->fitWidth && t.anchorMin.x == t.anchorMax.x;
    bool fitY = fit->fitHeight && t.anchorMin.y == t.anchorMax.y;
    if (fitX || fitY) {
      // Back to the child's own units, with the stretch included, because PreferredSize works
      // unscaled and a fitted height depends on the width the text really gets.
      float ownWidth = s.x != 0 ? (ax1 - ax0) / s.x + sd.x : sd.x;
      Vec2 pref = PreferredSize(child, ownWidth, m);
      if (fitX) sd.x = pref.x;
      if (fitY) sd.y = pref.y;
    }
  }
  float w = (ax1 - ax0) + sd.x * s.x;
  float h = (ay1 - ay0) + sd.y * s.y;
  float px = ax0 + (ax1 - ax0) * t.pivot.x + t.anchoredPosition.x * s.x;
  float py = ay0 + (ay1 - ay0) * t.pivot.y + t.anchoredPosition.y * s.y;
  return {px - w * t.pivot.x, py - h * t.pivot.y, px + w * (1 - t.pivot.x), py + h * (1 - t.pivot.y)};
}

// The content of a scroll view moves by the scroll position.
UiRect Scrolled(const Object& parent, const UiFrame& pf, const Object& child, UiRect r) {
  const ScrollView* sv = Enabled<ScrollView>(parent);
  if (!sv || sv->Content() != &child) return r;
  // Content smaller than the viewport has a range of 0 and stays where layout put it.
  float rangeX = std::max(0.0f, r.width() - pf.rect.width());
  float rangeY = std::max(0.0f, r.height() - pf.rect.height());
  // With y up, a vertical position of 1 leaves the content in place and 0 moves it up by the whole
  // range. Content 3000 high in a viewport of 1000 has a range of 2000, so a position of 0.25
  // moves it up by 1500.
  Vec2 d{sv->horizontal ? -std::clamp(sv->horizontalNormalizedPosition, 0.0f, 1.0f) * rangeX : 0.0f,
         sv->vertical ? (1 - std::clamp(sv->verticalNormalizedPosition, 0.0f, 1.0f)) * rangeY : 0.0f};
  return r.Translated(d);
}

// Places the children of one object in order; a layout group's children
// follow each other, the others are anchored.
class ChildPlacer {
 public:
  // Measures the whole group first, because the flow needs the total length and count before it
  // can place the first child. The parent and its frame are held by reference and must outlive the
  // placer.
  ChildPlacer(const Object& parent, const UiFrame& pf, const TextMeasurer& m)
      : parent_(parent), pf_(pf), m_(m), group_(Enabled<LayoutGroup>(parent)) {
    if (!group_) return;
    groupWidth_ = pf.scale.x != 0 ? pf.rect.width() / pf.scale.x : 0;
    GroupContent c = MeasureGroup(parent, *group_, groupWidth_, m);
    float mainScale = IsHorizontal(*group_) ? pf.scale.x : pf.scale.y;
    // The total was measured in the group's own units, while the flow works in canvas units like
    // the rect.
    flow_.emplace(*group_, pf.rect, pf.scale, c.mainTotal * mainScale, c.count);
  }

  // Call for every active child, in order.
  UiFrame Place(const Object& child) {
    UiRect r;
    if (group_) {
      Vec2 s = PreferredSize(child, ChildWidthHint(*group_, groupWidth_, child), m_);
      // Next moves the flow on, so placing a child twice or leaving out an active one shifts those
      // after it.
      r = flow_->Next({s.x * pf_.scale.x, s.y * pf_.scale.y});
    } else {
      r = AnchoredRect(child, pf_, m_);
    }
    return ApplyLocalScale(child.transform(), Scrolled(parent_, pf_, child, r), pf_.scale);
  }

 private:
  const Object& parent_;
  const UiFrame& pf_;
  const TextMeasurer& m_;
  const LayoutGroup* group_;
  float groupWidth_ = 0;
  std::optional<GroupFlow> flow_;
};

struct WalkContext {
  const TextMeasurer& measurer;
  UiVisitor& visitor;
};

// Visits an object before its children, and the children in order. The frame is already placed by
// the caller; `parent` supplies the inherited state.
void WalkObject(const Object& o, const UiFrame& f, const UiNode& parent, WalkContext& ctx) {
  UiNode node;
  node.object = &o;
  node.frame = f;
  node.alpha = parent.alpha;
  node.raycasts = parent.raycasts;
  if (const UiGroup* g = Enabled<UiGroup>(o)) {
    // Under a parent alpha of 0.5, a group with alpha 0.5 gives 0.25, or 0.5 if it ignores parent
    // groups.
    node.alpha = (g->ignoreParentGroups ? 1.0f : parent.alpha) * g->alpha;
    node.raycasts = (g->ignoreParentGroups || parent.raycasts) && g->blocksRaycasts;
  }
  node.clipped = parent.clipped;
  node.clip = parent.clip;
  // A visitor that returns false skips the children and gets no Leave for this object.
  if (!ctx.visitor.Enter(node)) return;

  // A scroll view clips its children but not itself, so the node handed to the visitor keeps the
  // outer clip and the narrowed one goes into a copy. Nested views intersect their viewports.
  UiNode inherited = node;
  if (Enabled<ScrollView>(o)) {
    inherited.clip = node.clipped ? UiRect::Intersect(node.clip, f.rect) : f.rect;
    inherited.clipped = true;
  }
  ChildPlacer placer(o, f, ctx.measurer);
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    const Object& child = *o.Child(i);
    if (!child.activeSelf()) continue;
    WalkObject(child, placer.Place(child), inherited, ctx);
  }
  ctx.visitor.Leave(node);
}

}  // namespace

ScreenSize ScreenSizeOf(const Engine& engine) {
  return {engine.device().ScreenWidth(), engine.device().ScreenHeight()};
}

// Takes the smaller ratio so that the whole reference area fits, then widens the canvas along the
// other axis to fill the window. A 1080 by 1920 reference in a 540 by 1920 window gives 0.5 pixels
// per unit and a canvas of 1080 by 3840. Sizes of zero or less are replaced by 1 to keep the
// divisions defined.
ScreenFit FitScreenCanvas(const Canvas& canvas, ScreenSize screen) {
  ScreenFit fit;
  float rw = canvas.referenceSize.x > 0 ? canvas.referenceSize.x : 1;
  float rh = canvas.referenceSize.y > 0 ? canvas.referenceSize.y : 1;
  float w = float(std::max(screen.width, 1)), h = float(std::max(screen.height, 1));
  fit.pixelsPerUnit = std::min(w / rw, h / rh);
  fit.size = {w / fit.pixelsPerUnit, h / fit.pixelsPerUnit};
  return fit;
}

// Canvas points count up from the bottom left and pixels count down from the top left, hence the
// flip by the screen height.
Vec2 CanvasToPixel(const ScreenFit& fit, ScreenSize screen, Vec2 p) {
  return {p.x * fit.pixelsPerUnit, float(screen.height) - p.y * fit.pixelsPerUnit};
}

Vec2 PixelToCanvas(const ScreenFit& fit, ScreenSize screen, Vec2 pixel) {
  return {pixel.x / fit.pixelsPerUnit, (float(screen.height) - pixel.y) / fit.pixelsPerUnit};
}

// The corners are swapped along with the axis, so in the result yMin is the upper edge on the
// screen and stays the smaller number.
UiRect CanvasRectToPixels(const ScreenFit& fit, ScreenSize screen, const UiRect& r) {
  Vec2 topLeft = CanvasToPixel(fit, screen, {r.xMin, r.yMax});
  Vec2 bottomRight = CanvasToPixel(fit, screen, {r.xMax, r.yMin});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The search goes on to the root, so with nested canvases the outermost one wins and an inner one
// is laid out as an ordinary object.
Canvas* CanvasOf(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* o = &object; o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

UiFrame CanvasRootFrame(const Canvas& canvas, ScreenSize screen) {
  if (canvas.mode == Canvas::Mode::Screen) return {UiRect::FromMinSize({0, 0}, FitScreenCanvas(canvas, screen).size)};
  // A world canvas has its origin at its pivot, which puts point (0, 0) at the transform's
  // position, as WorldCanvasToScene expects.
  Vec2 size = canvas.referenceSize;
  Vec2 pivot = canvas.object().transform().pivot;
  return {UiRect::FromMinSize({-size.x * pivot.x, -size.y * pivot.y}, size)};
}

std::optional<UiFrame> FrameOf(const Object& object, ScreenSize screen, const TextMeasurer& measurer) {
  Canvas* canvas = CanvasOf(object);
  if (!canvas) return std::nullopt;
  if (&canvas->object() == &object) return CanvasRootFrame(*canvas, screen);
  const Object* parent = object.parent();
  std::optional<UiFrame> pf = FrameOf(*parent, screen, measurer);
  if (!pf) return std::nullopt;
  ChildPlacer placer(*parent, *pf, measurer);
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    const Object& child = *parent->Child(i);
    if (&child == &object) return placer.Place(child);
    // The result is dropped, but the call is needed: in a layout group it moves the flow past this
    // sibling.
    if (child.activeSelf()) placer.Place(child);
  }
  return std::nullopt;
}

std::optional<Vec2> ScreenCentreOf(const Object& object, ScreenSize screen) {
  if (!object.activeInHierarchy() || object.IsPendingDestroy()) return std::nullopt;
  const Canvas* canvas = CanvasOf(object);
  if (!canvas || canvas->mode != Canvas::Mode::Screen) return std::nullopt;
  const std::optional<UiFrame> frame = FrameOf(object, screen);
  if (!frame) return std::nullopt;
  return CanvasRectToPixels(FitScreenCanvas(*canvas, screen), screen, frame->rect).center();
}

namespace {
// The object's own scale counts too: a worldScale of 0.0025 on an object scaled by 2 gives 0.005,
// so 400 units span 2 metres.
Vec2 MetresPerUnit(const Canvas& canvas) {
  Vec3 s = canvas.object().transform().lossyScale() * canvas.worldScale;
  return {s.x, s.y};
}
}  // namespace

Vec3 WorldCanvasToScene(const Canvas& canvas, Vec2 p) {
  const Transform& t = canvas.object().transform();
  Vec2 m = MetresPerUnit(canvas);
  return t.position() + t.rotation() * Vec3{p.x * m.x, p.y * m.y, 0};
}

// Meets the ray with the canvas's plane, from either side. The point may lie outside the canvas's
// rect, so callers that care must test it. Nothing is returned for a ray almost parallel to the
// plane, a plane behind the origin, or a canvas scaled to zero.
std::optional<Vec2> RayToWorldCanvas(const Canvas& canvas, Vec3 origin, Vec3 direction) {
  const Transform& t = canvas.object().transform();
  Quat r = t.rotation();
  Vec3 normal = r * Vec3{0, 0, 1};
  float along = Dot(direction, normal);
  if (std::abs(along) < 1e-6f) return std::nullopt;
  // Measured in lengths of `direction`, which therefore need not be a unit vector.
  float distance = Dot(t.position() - origin, normal) / along;
  if (distance < 0) return std::nullopt;
  Vec3 local = r.Inverse() * (origin + direction * distance - t.position());
  Vec2 m = MetresPerUnit(canvas);
  if (m.x == 0 || m.y == 0) return std::nullopt;
  return Vec2{local.x / m.x, local.y / m.y};
}

// The size in the object's own units, before any scale. Without an enabled fitter it is just
// sizeDelta, and an axis that is not fitted keeps its sizeDelta. If the object has both a layout
// group and a label, the group decides.
Vec2 PreferredSize(const Object& object, float widthHint, const TextMeasurer& measurer) {
  Vec2 size = object.transform().sizeDelta;
  const ContentSizeFitter* fit = Enabled<ContentSizeFitter>(object);
  if (!fit || (!fit->fitWidth && !fit->fitHeight)) return size;
  if (const LayoutGroup* g = Enabled<LayoutGroup>(object)) {
    // When the width is fitted it is the result being worked out, so there is none to pass down.
    GroupContent c = MeasureGroup(object, *g, fit->fitWidth ? 0 : widthHint, measurer);
    Vec2 content = GroupPreferredSize(*g, c.mainTotal, c.crossMax, c.count);
    if (fit->fitWidth) size.x = content.x;
    if (fit->fitHeight) size.y = content.y;
  } else if (const RichTextLabel* label = Enabled<RichTextLabel>(object)) {
    Vec2 unwrapped = g_labelSizes.Size(*label, 0, measurer);
    if (fit->fitWidth) size.x = unwrapped.x;
    if (fit->fitHeight) size.y = fit->fitWidth ? unwrapped.y : g_labelSizes.Size(*label, widthHint, measurer).y;
  }
  return size;
}

TextFormat LabelFormat(const RichTextLabel& label, const UiFrame& frame) {
  // The rect is already in canvas units but the font size is not, so only the font size is
  // multiplied by the scale.
  return {label.fontSize * frame.scale.y, frame.rect.width(), label.wrap, label.align};
}

LabelLayout LayOutLabel(const RichTextLabel& label, const UiFrame& frame, const TextMeasurer& measurer) {
  LabelLayout out;
  out.text = ParseRichText(label.text, label.color);
  TextFormat format = LabelFormat(label, frame);
  out.fontSize = format.fontSize;
  out.layout = LayOutText(out.text, format, measurer);
  // The left edge and the top of the text block, centred in height: text 60 high in a rect centred
  // at y 100 starts at 130. Text taller than the rect overflows equally above and below.
  out.origin = {frame.rect.xMin, frame.rect.center().y + out.layout.height * 0.5f};
  return out;
}

void WalkCanvas(const Object& canvasObject, ScreenSize screen, const TextMeasurer& measurer, UiVisitor& visitor) {
  const Canvas* canvas = canvasObject.GetComponent<Canvas>();
  if (!canvas || !canvasObject.activeInHierarchy()) return;
  WalkContext ctx{measurer, visitor};
  // A default node stands in for the parent of the root, which has nothing to inherit from objects
  // above the canvas.
  UiNode top;
  WalkObject(canvasObject, CanvasRootFrame(*canvas, screen), top, ctx);
}

}  // namespace eng
