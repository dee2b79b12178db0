#pragma once
#include <functional>

#include "engine/engine.h"
#include "engine/ui_input.h"

namespace plat::web {

class WebViewer;

// The page's touch, mouse and keyboard into the engine, as the desktop
// window's pointer and keys go: one finger (or the left button) is the
// pointer, so a tap presses what is under it and a drag scrolls the scroll
// view it starts on; the wheel scrolls what is under the pointer; the keys the
// desktop maps go through eng::PressKey. Events come between frames, as the
// desktop's are pumped before one. Positions arrive in CSS pixels from the
// top left of the canvas, which fills the viewport; the engine's are buffer
// pixels. Installed on construction, removed on destruction; one at a time.
class WebInput {
 public:
  // canvas: the selector of the canvas element ("#canvas"); wake: asked for a
  // frame after every event.
  WebInput(eng::Engine& engine, const char* canvas, std::function<void()> wake);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  // The stereo viewer sees every press, drag and key first; null: none. Not owned.
  void SetViewer(WebViewer* viewer) { viewer_ = viewer; }
  // Buffer pixels per CSS pixel, as the canvas has them now.
  void SetPixelRatio(double ratio) { ratio_ = ratio; }
  // True once when an event came since the last call (worth a frame).
  bool TakeEvents();

  // Handlers of the page's events (public for the callbacks' table).
  void Press(float cssX, float cssY);
  void Drag(float cssX, float cssY);
  void Release(float cssX, float cssY);
  // The touch was taken away (the browser's gesture, the page hidden): no tap.
  void Cancel();
  void Hover(float cssX, float cssY);
  void Scroll(float steps);
  // True when the key was the application's (the browser should not act on it).
  bool KeyDown(const char* domKey, bool shift, bool repeat);
  void KeyUp(const char* domKey);
  void ReleaseAll();

  // The finger that drives the pointer while touches are down; -1: none.
  long touchId = -1;

 private:
  void Came();

  eng::Engine& engine_;
  const char* canvas_;
  std::function<void()> wake_;
  eng::PointerTracker pointer_;
  WebViewer* viewer_ = nullptr;
  bool viewerHeld_ = false;  // the press went to the viewer: so do its drag and release
  double ratio_ = 1;
  bool events_ = false;
};

}  // namespace plat::web
