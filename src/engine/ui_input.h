#pragma once
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace eng {

class ScrollView;

// Keys the system reacts to besides the pointer: developer shortcuts, the
// keyboard's way through the controls, answers, and turning the view.
enum class Key {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Tab,
  Enter,
  Space,
  Escape,
  Alpha1,
  Alpha2,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  PageUp,
  PageDown,
  Count
};

// The pointer and key state of the current frame, as the platform (or the
// headless driver) reports it. The platform writes it before Engine::Tick and
// calls EndFrame after it, which clears what lasts one frame only.
class Input {
 public:
  // 1 while a touch (the left mouse button) is down, else 0.
  static int touchCount();
  // The first touch's movement since the last frame, in pixels, y up (a
  // finger moving up the screen gives a positive y).
  static Vec2 touchDelta();
  // Wheel steps this frame; positive away from the user.
  static float mouseWheel();
  // The viewer's close mark was pressed this frame, where no viewer session
  // takes the press itself (the window's session takes Escape and clicks on it).
  static bool closeMarkPressed();
  // The pointer in window pixels from the top left.
  static Vec2 pointerPosition();
  // The key went down this frame.
  static bool GetKeyDown(Key key);
  // The key is held down.
  static bool GetKey(Key key);

  static void SetTouchCount(int count);
  static void AddTouchDelta(Vec2 delta);
  static void AddWheel(float steps);
  static void PressCloseMark();
  static void SetPointerPosition(Vec2 pixel);
  // Down this frame (held until ReleaseKey).
  static void PressKey(Key key);
  static void ReleaseKey(Key key);
  // Lets go of every held key (the window lost the keyboard).
  static void ReleaseKeys();
  static void EndFrame();
  static void Reset();
};

// Something on a canvas that takes taps besides buttons and toggles (a label
// that opens its links): a component that also derives from this.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  // pixel: the tap in window pixels from the top left.
  virtual void OnPointerClick(Vec2 pixel) = 0;
  // Enter on it while it has the keyboard focus; one that takes no keys
  // (the default) is not focusable. Returns whether it did something.
  virtual bool TakesKeys() const { return false; }
  virtual bool PressByKey() { return false; }
};

// The live click handler on the object (enabled, in no group that refuses
// input), or null; `component` is the component that implements it.
PointerClickHandler* LiveClickHandlerOn(const Object& o, Component** component);

struct TapResult {
  Object* target = nullptr;      // the topmost raycast target under the point
  Component* control = nullptr;  // the button, toggle or handler that took the tap
  explicit operator bool() const { return control != nullptr; }
};

// Taps, wheel and drags on the screen canvases. Points are window pixels from
// the top left of the engine's device screen.
//
// Raycast targets are UiImages and RichTextLabels with raycastTarget set, and
// objects with a UiButton, UiToggle or PointerClickHandler, inside no UiGroup
// that turns blocksRaycasts off and inside their ScrollView's viewport. The
// topmost target under the point (the last one drawn) takes the tap; it goes
// to the nearest button, toggle or handler on that object or above it, and
// only when that one is interactable. So a pop-up's panel keeps taps from
// what lies under it.
class UiInput {
 public:
  static TapResult TapAt(Engine& engine, float x, float y);
  static Object* TargetAt(Engine& engine, float x, float y);
  // The innermost scroll view whose viewport holds the point.
  static ScrollView* ScrollViewAt(Engine& engine, float x, float y);
  // Wheel steps over the point scroll the scroll view there.
  static bool ScrollAt(Engine& engine, float x, float y, float steps);
  // A drag of (dx, dy) pixels (y down, as the pointer moves) on a scroll view.
  static bool DragScroll(Engine& engine, ScrollView& view, float dx, float dy);
  // Moves the view by `pages` times its own height (positive: further down
  // the content), on either canvas. Returns whether it moved.
  static bool ScrollPages(const Engine& engine, ScrollView& view, float pages);
};

// The link identifier of a label drawn on a screen canvas under a point
// (window pixels from the top left), or nothing.
std::optional<std::string> LinkUnderPoint(const RichTextLabel& label, float x, float y);

// Turns pointer events into Input state, taps, and scroll view drags.
// A press that moves less than dragThreshold pixels before its release is a
// tap at the release point; a longer move drags the scroll view it started
// on (if any) and is not a tap.
class PointerTracker {
 public:
  float dragThreshold = 10;

  void Down(Engine& engine, float x, float y);
  void Move(Engine& engine, float x, float y);
  TapResult Up(Engine& engine, float x, float y);
  void Wheel(Engine& engine, float steps);
  bool IsDown() const { return down_; }

 private:
  bool down_ = false;
  bool dragging_ = false;
  Vec2 start_, last_;
  Ref<ScrollView> scroll_;
};

}  // namespace eng
