/*
 * Turns the page's touch, mouse, wheel and key events into pointer and key calls on the engine.
 * The free callbacks registered by Listen get the WebInput back from their user pointer and pick
 * the method to call; the touch ones also keep touchId, the one finger followed. A press is
 * offered to the viewer first, and viewerHeld_ then sends the drag and release to the side that
 * took it. Came marks an event and wakes the loop; TakeEvents reads and clears that mark.
 */
#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <optional>

#include "platform/web/web_input_keys.h"
#include "platform/web/web_viewer.h"

namespace plat::web {

namespace {

constexpr EM_BOOL kCapture = EM_FALSE;
constexpr int kLeftButton = 0;

WebInput& Of(void* user) { return *static_cast<WebInput*>(user); }

// The event lists fingers still down as well as those that changed, so changedOnly keeps another
// finger's event from moving or ending the followed one.
const EmscriptenTouchPoint* FindTouch(const EmscriptenTouchEvent& e, long id, bool changedOnly) {
  for (int i = 0; i < e.numTouches; ++i)
    if (e.touches[i].identifier == id && (!changedOnly || e.touches[i].isChanged)) return &e.touches[i];
  return nullptr;
}

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* e, void* user) {
  WebInput& in = Of(user);
  // A finger whose end never came (the page lost it) no longer holds the pointer.
  if (in.touchId >= 0 && !FindTouch(*e, in.touchId, false)) {
    in.Cancel();
    in.touchId = -1;
  }
  if (in.touchId >= 0) return EM_TRUE;  // a second finger changes nothing
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // Only a finger that has just landed is adopted: one left resting after the followed finger
    // lifts does not take over the pointer.
    if (!t.isChanged) continue;
    in.touchId = t.identifier;
    in.Press(float(t.clientX), float(t.clientY));
    break;
  }
  // Handled here: no mouse events made up from it, no zoom, no scrolling.
  return EM_TRUE;
}

EM_BOOL OnTouchMove(int, const EmscriptenTouchEvent* e, void* user) {
  WebInput& in = Of(user);
  if (const EmscriptenTouchPoint* t = FindTouch(*e, in.touchId, true)) in.Drag(float(t->clientX), float(t->clientY));
  return EM_TRUE;
}

// Registered for both touchend and touchcancel, so the type decides between a release at the
// finger's last place and a Cancel.
EM_BOOL OnTouchEnd(int type, const EmscriptenTouchEvent* e, void* user) {
  WebInput& in = Of(user);
  const EmscriptenTouchPoint* t = FindTouch(*e, in.touchId, true);
  if (!t) return EM_TRUE;
  if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
    in.Cancel();
  else
    in.Release(float(t->clientX), float(t->clientY));
  in.touchId = -1;
  return EM_TRUE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
  if (e->button != kLeftButton) return EM_FALSE;
  Of(user).Press(float(e->clientX), float(e->clientY));
  return EM_TRUE;
}

// On the window: a drag let go outside the canvas still ends.
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
  if (e->button != kLeftButton) return EM_FALSE;
  Of(user).Release(float(e->clientX), float(e->clientY));
  return EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
  WebInput& in = Of(user);
  // `buttons` is a mask of what is held, with bit 0 for the left one, unlike `button`, where the
  // number 0 itself names the left.
  if (e->buttons & 1)
    in.Drag(float(e->clientX), float(e->clientY));
  else
    in.Hover(float(e->clientX), float(e->clientY));
  return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* user) {
  WebInput& in = Of(user);
  // The pointer is placed first, so that the scroll lands on what is under this event's position.
  in.Hover(float(e->mouse.clientX), float(e->mouse.clientY));
  in.Scroll(WheelSteps(e->deltaY, e->deltaMode));
  return EM_TRUE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  // The browser's own shortcuts (Ctrl+Tab, Alt+Left...) stay the browser's.
  if (e->ctrlKey || e->altKey || e->metaKey) return EM_FALSE;
  return Of(user).KeyDown(e->key, e->shiftKey, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
  // Modifiers are not looked at, unlike in OnKeyDown: a key let go while Ctrl is held must still
  // be released.
  Of(user).KeyUp(e->key);
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  // Once focus is gone the key-ups go elsewhere, and a held key would stay down.
  Of(user).ReleaseAll();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) Of(user).ReleaseAll();
  return EM_FALSE;
}

void Listen(const char* canvas, void* user, bool on) {
  // A null callback removes the handler, so one list serves both ways and whatever is installed
  // here is also taken off.
  const auto use = [on](auto fn) { return on ? fn : nullptr; };
  emscripten_set_touchstart_callback(canvas, user, kCapture, use(&OnTouchStart));
  emscripten_set_touchmove_callback(canvas, user, kCapture, use(&OnTouchMove));
  emscripten_set_touchend_callback(canvas, user, kCapture, use(&OnTouchEnd));
  emscripten_set_touchcancel_callback(canvas, user, kCapture, use(&OnTouchEnd));
  emscripten_set_mousedown_callback(canvas, user, kCapture, use(&OnMouseDown));
  emscripten_set_wheel_callback(canvas, user, kCapture, use(&OnWheel));
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, kCapture, use(&OnMouseUp));
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, kCapture, use(&OnMouseMove));
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, kCapture, use(&OnKeyDown));
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, kCapture, use(&OnKeyUp));
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, kCapture, use(&OnBlur));
  emscripten_set_visibilitychange_callback(user, kCapture, use(&OnVisibility));
}

}  // namespace

WebInput::WebInput(eng::Engine& engine, const char* canvas, std::function<void()> wake)
    : engine_(engine), canvas_(canvas), wake_(std::move(wake)) {
  eng::Input::Reset();
  // The callbacks keep `this`, and the destructor uses canvas_ again, so the selector's characters
  // must live as long as this object.
  Listen(canvas_, this, true);
}

WebInput::~WebInput() {
  // Listeners go first, so no event can arrive during the rest. ReleaseAll may still call the
  // viewer and wake_, so both must be usable until then.
  Listen(canvas_, this, false);
  ReleaseAll();
}

bool WebInput::TakeEvents() {
  const bool came = events_;
  events_ = false;
  return came;
}

void WebInput::Came() {
  // Marked before waking, so a wake_ that calls TakeEvents at once already sees the event.
  events_ = true;
  if (wake_) wake_();
}

void WebInput::Press(float cssX, float cssY) {
  // At ratio 2 a press at CSS 100 is buffer pixel 200. The viewer's answer is kept until the
  // release, so the whole gesture stays on one side.
  viewerHeld_ = viewer_ && viewer_->Press(cssX * float(ratio_), cssY * float(ratio_));
  if (viewerHeld_) {
    Came();
    return;
  }
  pointer_.Down(engine_, cssX * float(ratio_), cssY * float(ratio_));
  Came();
}

void WebInput::Drag(float cssX, float cssY) {
  if (viewerHeld_) {
    viewer_->Drag(cssX * float(ratio_), cssY * float(ratio_));
    Came();
    return;
  }
  pointer_.Move(engine_, cssX * float(ratio_), cssY * float(ratio_));
  Came();
}

void WebInput::Release(float cssX, float cssY) {
  if (viewerHeld_) {
    viewerHeld_ = false;
    viewer_->Release();
    Came();
    return;
  }
  // The window also hears mouse-ups of presses that began off the canvas; with no pointer down
  // there is nothing to end.
  if (!pointer_.IsDown()) return;
  pointer_.Up(engine_, cssX * float(ratio_), cssY * float(ratio_));
  Came();
}

void WebInput::Cancel() {
  if (viewerHeld_) viewer_->Release();
  viewerHeld_ = false;
  // A fresh tracker in place of Up drops the press without a release; the touch count lives
  // outside the tracker, so it is cleared separately.
  pointer_ = eng::PointerTracker{};
  eng::Input::SetTouchCount(0);
  Came();
}

void WebInput::Hover(float cssX, float cssY) {
  // While the pointer is down, Drag alone moves it. Came is not called here, so bare mouse
  // movement asks for no frame.
  if (pointer_.IsDown()) return;
  eng::Input::SetPointerPosition({cssX * float(ratio_), cssY * float(ratio_)});
}

void WebInput::Scroll(float steps) {
  if (steps == 0) return;
  pointer_.Wheel(engine_, steps);
  Came();
}

// Repeats skip the viewer. A repeat of a mapped key that is not pressed again still returns true,
// so that holding an arrow does not scroll the page.
bool WebInput::KeyDown(const char* domKey, bool shift, bool repeat) {
  if (!repeat && viewer_ && viewer_->Key(domKey)) {
    Came();
    return true;
  }
  const std::optional<eng::Key> key = EngineKeyOfDomKey(domKey);
  if (!key) return false;
  // Held Tab walks on through the controls; other keys count once.
  if (!repeat || *key == eng::Key::Tab) {
    eng::PressKey(engine_, {*key, shift});
    Came();
  }
  // The function keys keep the browser's meaning too (reload, full screen, its tools).
  return *key < eng::Key::F1 || *key > eng::Key::F12;
}

void WebInput::KeyUp(const char* domKey) {
  if (const std::optional<eng::Key> key = EngineKeyOfDomKey(domKey)) eng::Input::ReleaseKey(*key);
}

void WebInput::ReleaseAll() {
  eng::Input::ReleaseKeys();
  // Cancel runs only when something is held, so losing focus at rest asks for no frame.
  if (pointer_.IsDown() || viewerHeld_) Cancel();
  touchId = -1;
}

}  // namespace plat::web
