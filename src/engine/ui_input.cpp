/*
 * Keeps the pointer and key state of the frame in one shared g_input and turns points on the
 * window into taps and scrolling. PointerTracker takes the raw pointer events, records them
 * through Input, and decides whether a press becomes a tap or a drag. Taps go to UiInput, which
 * walks the screen canvases for the topmost target and then climbs its parents to a control. Wheel
 * steps, drags and page moves all end in ScrollView::ScrollBy, with sizes measured afresh for each
 * call. EndFrame must follow each frame, or its key presses and movement would be seen again in
 * the next.
 */
#include "engine/ui_input.h"

#include <array>
#include <cmath>

#include "engine/scroll_view.h"
#include "engine/ui_focus.h"
#include "engine/ui_layout.h"

namespace eng {

namespace {

// touchDelta, wheel, closeMark and keysDown last one frame; touchCount, pointer and keysHeld stay
// until they are set again.
struct InputState {
  int touchCount = 0;
  Vec2 touchDelta;
  float wheel = 0;
  bool closeMark = false;
  Vec2 pointer;
  std::array<bool, size_t(Key::Count)> keysDown{};
  std::array<bool, size_t(Key::Count)> keysHeld{};
};
InputState g_input;

bool IsLive(const Component* c) { return c && c->enabled(); }

PointerClickHandler* ClickHandlerOn(const Object& o, Component** component) {
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    Component* c = o.ComponentAt(i);
    if (c->IsPendingDestroy() || !c->enabled()) continue;
    // The handler is an interface beside Component, hence the dynamic cast. The first live match
    // in component order wins, and `component` is written only on a match.
    if (auto* h = dynamic_cast<PointerClickHandler*>(c)) {
      *component = c;
      return h;
    }
  }
  return nullptr;
}

// An image with raycastTarget off still counts when a live button, toggle or click handler sits on
// the same object.
bool IsRaycastTarget(const Object& o) {
  if (const auto* img = o.GetComponent<UiImage>(); IsLive(img) && img->raycastTarget) return true;
  if (const auto* label = o.GetComponent<RichTextLabel>(); IsLive(label) && label->raycastTarget) return true;
  if (IsLive(o.GetComponent<UiButton>()) || IsLive(o.GetComponent<UiToggle>())) return true;
  Component* c = nullptr;
  return ClickHandlerOn(o, &c) != nullptr;
}

bool Visible(const UiNode& node, Vec2 p) {
  return node.frame.rect.Contains(p) && (!node.clipped || node.clip.Contains(p));
}

// The last object drawn under a point that passes `test`, over all screen canvases.
template <class Test>
class TopmostFinder : public UiVisitor {
 public:
  explicit TopmostFinder(Test test) : test_(test) {}

  Object* Find(Engine& engine, float x, float y) {
    ScreenSize screen = ScreenSizeOf(engine);
    ForEachCanvas(engine, [&](Object& canvasObject, Canvas& canvas) {
      if (canvas.mode != Canvas::Mode::Screen) return;
      // Each canvas has its own fit to the window, so the point is converted again before each
      // walk.
      point_ = PixelToCanvas(FitScreenCanvas(canvas, screen), screen, {x, y});
      WalkCanvas(canvasObject, screen, ActiveTextMeasurer(), *this);
    });
    return found_;
  }

  bool Enter(const UiNode& node) override {
    // A later hit overwrites an earlier one, so the last object visited wins, across canvases too.
    // The walk must therefore run to its end.
    if (node.raycasts && Visible(node, point_) && test_(*node.object)) found_ = const_cast<Object*>(node.object);
    return true;
  }

 private:
  Test test_;
  Vec2 point_;
  Object* found_ = nullptr;
};

template <class Test>
Object* FindTopmost(Engine& engine, float x, float y, Test test) {
  return TopmostFinder<Test>(test).Find(engine, x, y);
}

bool HandlerInteractable(const Component& c) {
  return c.isActiveAndEnabled() && UiGroup::EffectiveInteractable(c.object());
}

// Sends a tap to the nearest control on the target or above it.
Component* Deliver(Object& target, Vec2 pixel) {
  Canvas* canvas = CanvasOf(target);
  for (Object* o = &target; o; o = o->parent()) {
    // The nearest live control settles the tap: if it refuses the press, nothing above it is
    // tried. A disabled one is passed over and the climb goes on.
    if (auto* b = o->GetComponent<UiButton>(); IsLive(b)) return b->Press() ? b : nullptr;
    if (auto* t = o->GetComponent<UiToggle>(); IsLive(t)) return t->Press() ? t : nullptr;
    Component* c = nullptr;
    if (PointerClickHandler* h = ClickHandlerOn(*o, &c)) {
      if (!HandlerInteractable(*c)) return nullptr;
      h->OnPointerClick(pixel);
      return c;
    }
    // Checked after the controls, so one on the canvas root itself can still take the tap.
    if (canvas && o == &canvas->object()) break;
  }
  return nullptr;
}

struct ScrollSizes {
  Vec2 viewport, content;
  float pixelsPerUnit = 1;
};

// Viewport and content sizes are in canvas units. There is no result when the view has no content,
// stands on no canvas, or either frame can't be found.
std::optional<ScrollSizes> SizesOf(const Engine& engine, ScrollView& view) {
  Object* content = view.Content();
  Canvas* canvas = CanvasOf(view.object());
  if (!content || !canvas) return std::nullopt;
  ScreenSize screen = ScreenSizeOf(engine);
  std::optional<UiFrame> vf = FrameOf(view.object(), screen);
  std::optional<UiFrame> cf = FrameOf(*content, screen);
  if (!vf || !cf) return std::nullopt;
  // A world canvas has no fit to the window, so its factor stays 1.
  float ppu = canvas->mode == Canvas::Mode::Screen ? FitScreenCanvas(*canvas, screen).pixelsPerUnit : 1.0f;
  return ScrollSizes{vf->rect.size(), cf->rect.size(), ppu};
}

}  // namespace

// `component` may be set even when the result is null, as it is filled before the groups are
// checked; callers should test the returned handler.
PointerClickHandler* LiveClickHandlerOn(const Object& o, Component** component) {
  PointerClickHandler* h = ClickHandlerOn(o, component);
  return h && HandlerInteractable(**component) ? h : nullptr;
}

int Input::touchCount() { return g_input.touchCount; }
Vec2 Input::touchDelta() { return g_input.touchDelta; }
float Input::mouseWheel() { return g_input.wheel; }
bool Input::closeMarkPressed() { return g_input.closeMark; }
Vec2 Input::pointerPosition() { return g_input.pointer; }
void Input::SetTouchCount(int count) { g_input.touchCount = count; }
void Input::AddTouchDelta(Vec2 delta) { g_input.touchDelta = g_input.touchDelta + delta; }
void Input::AddWheel(float steps) { g_input.wheel += steps; }
void Input::PressCloseMark() { g_input.closeMark = true; }
void Input::SetPointerPosition(Vec2 pixel) { g_input.pointer = pixel; }
// Key::Count is the array size, so the comparison keeps it from being used as an index.
bool Input::GetKeyDown(Key key) { return key < Key::Count && g_input.keysDown[size_t(key)]; }
bool Input::GetKey(Key key) { return key < Key::Count && g_input.keysHeld[size_t(key)]; }
void Input::PressKey(Key key) {
  if (key >= Key::Count) return;
  g_input.keysDown[size_t(key)] = true;
  g_input.keysHeld[size_t(key)] = true;
}
void Input::ReleaseKey(Key key) {
  // keysDown is left alone: a key pressed and released within one frame still reports GetKeyDown
  // until EndFrame.
  if (key < Key::Count) g_input.keysHeld[size_t(key)] = false;
}
void Input::ReleaseKeys() { g_input.keysHeld = {}; }
void Input::EndFrame() {
  g_input.touchDelta = {};
  g_input.wheel = 0;
  g_input.closeMark = false;
  g_input.keysDown = {};
}
void Input::Reset() {
  g_input = {};
  UiFocus::Clear();
}

Object* UiInput::TargetAt(Engine& engine, float x, float y) {
  return FindTopmost(engine, x, y, [](const Object& o) { return IsRaycastTarget(o); });
}

TapResult UiInput::TapAt(Engine& engine, float x, float y) {
  UiFocus::Clear();  // the pointer took over: no ring
  TapResult r;
  r.target = TargetAt(engine, x, y);
  // A target with a null control means the tap landed on something, but no control took it.
  if (r.target) r.control = Deliver(*r.target, {x, y});
  return r;
}

ScrollView* UiInput::ScrollViewAt(Engine& engine, float x, float y) {
  Object* o = FindTopmost(engine, x, y, [](const Object& o) { return IsLive(o.GetComponent<ScrollView>()); });
  return o ? o->GetComponent<ScrollView>() : nullptr;
}

bool UiInput::ScrollAt(Engine& engine, float x, float y, float steps) {
  ScrollView* view = ScrollViewAt(engine, x, y);
  if (!view) return false;
  std::optional<ScrollSizes> s = SizesOf(engine, *view);
  if (!s) return false;
  float units = steps * view->scrollSensitivity;
  // Wheel away from the user shows what lies above (or to the left).
  Vec2 delta = view->vertical ? Vec2{0, -units} : Vec2{units, 0};
  return view->ScrollBy(delta, s->viewport, s->content);
}

bool UiInput::DragScroll(Engine& engine, ScrollView& view, float dx, float dy) {
  std::optional<ScrollSizes> s = SizesOf(engine, view);
  if (!s) return false;
  // Pixels become canvas units, and y flips because pixels count downwards. At 0.5 pixels per
  // unit, a drag 10 pixels up (dy = -10) scrolls by 20 units, further down the content.
  return view.ScrollBy({dx / s->pixelsPerUnit, -dy / s->pixelsPerUnit}, s->viewport, s->content);
}

bool UiInput::ScrollPages(const Engine& engine, ScrollView& view, float pages) {
  std::optional<ScrollSizes> s = SizesOf(engine, view);
  if (!s) return false;
  // The viewport is already in canvas units, so no pixel factor is needed: 0.8 pages of a 1000
  // unit view move it by 800.
  return view.ScrollBy({0, pages * s->viewport.y}, s->viewport, s->content);
}

std::optional<std::string> LinkUnderPoint(const RichTextLabel& label, float x, float y) {
  const Canvas* canvas = CanvasOf(label.object());
  if (!canvas || canvas->mode != Canvas::Mode::Screen) return std::nullopt;
  const Engine& engine = label.engine();
  ScreenSize screen = ScreenSizeOf(engine);
  std::optional<UiFrame> frame = FrameOf(label.object(), screen);
  if (!frame) return std::nullopt;
  // The label is laid out again here to find the link; ToBlock brings the canvas point into the
  // text block's own space.
  LabelLayout l = LayOutLabel(label, *frame, ActiveTextMeasurer());
  Vec2 p = PixelToCanvas(FitScreenCanvas(*canvas, screen), screen, {x, y});
  int link = LinkAt(l.text, l.layout, l.ToBlock(p));
  if (link < 0) return std::nullopt;
  return l.text.links[size_t(link)];
}

void PointerTracker::Down(Engine& engine, float x, float y) {
  down_ = true;
  dragging_ = false;
  start_ = last_ = {x, y};
  // The view is chosen once, at the press, so a drag that leaves its viewport keeps scrolling it.
  // The Ref lets the view go away in the meantime.
  scroll_ = UiInput::ScrollViewAt(engine, x, y);
  Input::SetPointerPosition({x, y});
  Input::SetTouchCount(1);
}

void PointerTracker::Move(Engine& engine, float x, float y) {
  // Recorded even with no button down, because Wheel scrolls whatever lies under the last known
  // position.
  Input::SetPointerPosition({x, y});
  if (!down_) return;
  Vec2 p{x, y};
  Vec2 step = p - last_;
  Input::AddTouchDelta({step.x, -step.y});
  last_ = p;
  if (!dragging_) {
    Vec2 total = p - start_;
    // Measured from the start point, not step by step. With a threshold of 10, two moves of 6
    // pixels the same way give 6, then 12: the second starts the drag and scrolls by the whole 12.
    // Once dragging, coming back to the start doesn't make it a tap again.
    if (std::hypot(total.x, total.y) < dragThreshold) return;
    dragging_ = true;
    step = total;  // the content catches up with the pointer
  }
  if (ScrollView* view = scroll_.get()) UiInput::DragScroll(engine, *view, step.x, step.y);
}

TapResult PointerTracker::Up(Engine& engine, float x, float y) {
  if (!down_) return {};
  // The release point counts as a last move, so a jump past the threshold at release is a drag.
  // This must run before down_ is cleared, since Move stops early without it.
  Move(engine, x, y);
  bool tap = !dragging_;
  down_ = dragging_ = false;
  scroll_.reset();
  Input::SetTouchCount(0);
  return tap ? UiInput::TapAt(engine, x, y) : TapResult{};
}

void PointerTracker::Wheel(Engine& engine, float steps) {
  Input::AddWheel(steps);
  Vec2 p = Input::pointerPosition();
  UiInput::ScrollAt(engine, p.x, p.y, steps);
}

}  // namespace eng
