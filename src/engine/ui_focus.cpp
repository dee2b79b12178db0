#include "engine/ui_focus.h"

#include <array>
#include <cmath>
#include <tuple>

#include "engine/ref.h"
#include "engine/scroll_view.h"

namespace eng {

namespace {

Ref<Object> g_focused;

// Where a control comes in the focus order.
struct Place {
  int canvas = 0;
  float row = 0;  // minus the centre's height: rows from the top
  float x = 0;
  int index = 0;  // drawing order, for controls at one place
};

bool Before(const Place& a, const Place& b) {
  return std::tie(a.canvas, a.row, a.x, a.index) < std::tie(b.canvas, b.row, b.x, b.index);
}

// Controls whose centres are this close in height read as one row.
constexpr float kRowUnits = 2;

// A click handler that takes keys (a label's links) is a control too.
PointerClickHandler* KeyHandlerOn(const Object& o) {
  Component* c = nullptr;
  PointerClickHandler* h = LiveClickHandlerOn(o, &c);
  return h && h->TakesKeys() ? h : nullptr;
}

bool IsControl(const Object& o) {
  if (o.IsPendingDestroy()) return false;
  if (auto* b = o.GetComponent<UiButton>(); b && b->IsInteractable()) return true;
  if (auto* t = o.GetComponent<UiToggle>(); t && t->IsInteractable()) return true;
  return KeyHandlerOn(o) != nullptr;
}

bool Focusable(const UiNode& node) {
  // Faded out wholly is not drawn (a page on its way out): nothing to press.
  if (!node.raycasts || node.alpha <= 0 || node.frame.rect.Empty()) return false;
  if (node.clipped && UiRect::Intersect(node.frame.rect, node.clip).Empty()) return false;
  return IsControl(*node.object);
}

// A scroll view the keys may move: shown, and taking input as a control would.
bool Scrollable(const UiNode& node) {
  if (!node.raycasts || node.alpha <= 0 || node.frame.rect.Empty()) return false;
  const auto* view = node.object->GetComponent<ScrollView>();
  return view && view->isActiveAndEnabled() && view->vertical;
}

// One walk over the screen canvases. The first (survey) finds the topmost
// shown trap and whether the focused control is still focusable; the second
// (pick, told the trap) finds the controls around a place in the order.
class FocusWalk : public UiVisitor {
 public:
  const Object* focused = nullptr;  // survey: the control that holds the focus
  const Object* trap = nullptr;     // pick: the trap in force (null: none)
  bool pick = false;
  std::optional<Place> from;  // pick: the place to step from

  // Survey results.
  const Object* topTrap = nullptr;
  bool focusedFocusable = false;
  const Object* trapOfFocused = nullptr;
  Place focusedPlace;
  // Pick results.
  const Object *first = nullptr, *last = nullptr, *next = nullptr, *previous = nullptr, *escape = nullptr;
  const Object* scroll = nullptr;  // the first shown scroll view

  void Run(const Engine& engine) {
    const ScreenSize screen = ScreenSizeOf(engine);
    ForEachCanvas(engine, [&](Object& canvasObject, Canvas& canvas) {
      if (canvas.mode != Canvas::Mode::Screen) return;
      WalkCanvas(canvasObject, screen, ActiveTextMeasurer(), *this);
      ++canvas_;
    });
  }

  bool Enter(const UiNode& node) override {
    const Object& o = *node.object;
    ++index_;
    if (const auto* t = o.GetComponent<FocusTrap>(); t && t->enabled()) {
      openTrap_ = &o;
      topTrap = &o;
    }
    if (!pick) {
      if (&o == focused) Survey(node);
      return true;
    }
    if (trap != nullptr && openTrap_ != trap) return true;
    if (Focusable(node)) Pick(node);
    if (!scroll && Scrollable(node)) scroll = &o;
    return true;
  }

  void Leave(const UiNode& node) override {
    if (node.object == openTrap_) openTrap_ = nullptr;
  }

 private:
  Place PlaceOf(const UiNode& node) const {
    return {canvas_, -std::round(node.frame.rect.center().y / kRowUnits), node.frame.rect.center().x, index_};
  }

  void Survey(const UiNode& node) {
    focusedFocusable = Focusable(node);
    trapOfFocused = openTrap_;
    focusedPlace = PlaceOf(node);
  }

  void Pick(const UiNode& node) {
    const Place p = PlaceOf(node);
    const Object* o = node.object;
    if (!first || Before(p, firstPlace_)) first = o, firstPlace_ = p;
    if (!last || Before(lastPlace_, p)) last = o, lastPlace_ = p;
    if (from && Before(*from, p) && (!next || Before(p, nextPlace_))) next = o, nextPlace_ = p;
    if (from && Before(p, *from) && (!previous || Before(previousPlace_, p))) previous = o, previousPlace_ = p;
    if (const auto* b = o->GetComponent<UiButton>(); b && b->escapePresses) escape = o;
  }

  int canvas_ = 0;
  int index_ = 0;
  const Object* openTrap_ = nullptr;
  Place firstPlace_, lastPlace_, nextPlace_, previousPlace_;
};

// What a survey found: the trap in force and where the focus is.
struct FocusState {
  const Object* trap = nullptr;
  std::optional<Place> focused;  // while the focused control is still focusable
};

FocusState SurveyFocus(const Engine& engine) {
  FocusWalk walk;
  walk.focused = g_focused.get();
  walk.Run(engine);
  FocusState s;
  s.trap = walk.topTrap;
  if (walk.focused && walk.focusedFocusable && walk.trapOfFocused == walk.topTrap) s.focused = walk.focusedPlace;
  return s;
}

FocusWalk PickAround(const Engine& engine, const FocusState& s) {
  FocusWalk walk;
  walk.pick = true;
  walk.trap = s.trap;
  walk.from = s.focused;
  walk.Run(engine);
  return walk;
}

Object* Hold(const Object* o) {
  g_focused = const_cast<Object*>(o);
  return g_focused.get();
}

Object* Step(const Engine& engine, bool forward) {
  const FocusState s = SurveyFocus(engine);
  const FocusWalk w = PickAround(engine, s);
  // A pop-up's ring starts on its refusal, the choice that loses nothing.
  if (!s.focused && s.trap && w.escape) return Hold(w.escape);
  if (!s.focused) return Hold(forward ? w.first : w.last);
  const Object* to = forward ? w.next : w.previous;
  return Hold(to ? to : forward ? w.first : w.last);  // round to the other end
}

bool PressControlOn(Object& o) {
  if (auto* b = o.GetComponent<UiButton>(); b && b->IsInteractable()) return b->Press();
  if (auto* t = o.GetComponent<UiToggle>(); t && t->IsInteractable()) return t->Press();
  if (PointerClickHandler* h = KeyHandlerOn(o)) return h->PressByKey();
  return false;
}

// Up and Down (a line of context kept), PageUp and PageDown: the page's scroll view.
constexpr float kScrollPages = 0.8f;

bool ScrollShown(const Engine& engine, float pages) {
  const FocusWalk w = PickAround(engine, SurveyFocus(engine));
  if (!w.scroll) return false;
  auto* view = const_cast<Object*>(w.scroll)->GetComponent<ScrollView>();
  return UiInput::ScrollPages(engine, *view, pages);
}

}  // namespace

Object* UiFocus::Focused(const Engine& engine) {
  if (!g_focused) return nullptr;
  if (!SurveyFocus(engine).focused) g_focused.reset();
  return g_focused.get();
}

Object* UiFocus::Next(const Engine& engine) { return Step(engine, true); }
Object* UiFocus::Previous(const Engine& engine) { return Step(engine, false); }

bool UiFocus::PressFocused(const Engine& engine) {
  Object* o = Focused(engine);
  return o && PressControlOn(*o);
}

bool UiFocus::PressEscapeButton(const Engine& engine) {
  const FocusWalk w = PickAround(engine, SurveyFocus(engine));
  return w.escape && PressControlOn(*const_cast<Object*>(w.escape));
}

bool UiFocus::Focus(const Engine& engine, Object* object) {
  g_focused = object;
  return Focused(engine) != nullptr;
}

Object* UiFocus::Held() { return g_focused.get(); }

void UiFocus::Clear() { g_focused.reset(); }

UiRect FocusRing::Outer(const UiRect& control) {
  const float out = kGap + Width();
  return {control.xMin - out, control.yMin - out, control.xMax + out, control.yMax + out};
}

namespace {

struct NamedKey {
  std::string_view name;
  KeyChord chord;
};

constexpr std::array<NamedKey, 13> kNamedKeys{{
    {"Tab", {Key::Tab, false}},
    {"Shift+Tab", {Key::Tab, true}},
    {"Enter", {Key::Enter, false}},
    {"Space", {Key::Space, false}},
    {"1", {Key::Alpha1, false}},
    {"2", {Key::Alpha2, false}},
    {"Escape", {Key::Escape, false}},
    {"Left", {Key::LeftArrow, false}},
    {"Right", {Key::RightArrow, false}},
    {"Up", {Key::UpArrow, false}},
    {"Down", {Key::DownArrow, false}},
    {"PageUp", {Key::PageUp, false}},
    {"PageDown", {Key::PageDown, false}},
}};

}  // namespace

std::optional<KeyChord> ParseKeyName(std::string_view name) {
  for (const NamedKey& n : kNamedKeys)
    if (n.name == name) return n.chord;
  return std::nullopt;
}

std::string_view KeyNameOf(KeyChord chord) {
  for (const NamedKey& n : kNamedKeys)
    if (n.chord.key == chord.key && n.chord.shift == chord.shift) return n.name;
  return "?";
}

void PressKey(const Engine& engine, KeyChord chord) {
  Input::PressKey(chord.key);
  switch (chord.key) {
    case Key::Tab:
      if (chord.shift)
        UiFocus::Previous(engine);
      else
        UiFocus::Next(engine);
      break;
    case Key::Enter:
    case Key::Space: UiFocus::PressFocused(engine); break;
    case Key::Escape: UiFocus::PressEscapeButton(engine); break;
    case Key::UpArrow:
    case Key::PageUp: ScrollShown(engine, -kScrollPages); break;
    case Key::DownArrow:
    case Key::PageDown: ScrollShown(engine, kScrollPages); break;
    default: break;
  }
}

}  // namespace eng
