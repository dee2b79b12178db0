#include "platform/web/web_window.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/ui_input.h"
#include "platform/web/web_input.h"
#include "platform/web/web_window_page.h"

namespace plat::web {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall is not played back at once
// With nothing to do the page sleeps, and draws at least this often all the
// same (a back end whose change no one announced).
constexpr double kIdleHeartbeatSeconds = 1.0;
// Frames drawn after the last one that had work, before sleeping: changes
// made after a frame's drawing (destroys, a scene load) are shown by the next.
constexpr int kSettleFrames = 2;
// An animation frame this much early for the target rate still runs (the
// display's beat jitters).
constexpr double kBeatTolerance = 0.85;

// The page's background: what shows before anything draws.
void ClearFrame(int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.05f, 0.07f, 0.12f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

class WebWindow {
 public:
  WebWindow(eng::Engine& engine, WebWindowOptions options, EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context)
      : engine_(engine),
        options_(std::move(options)),
        context_(context),
        input_(engine, options_.canvas.c_str(), [this] { Wake(); }) {
    input_.SetViewer(options_.viewer);
  }

  bool Start() {
    if (options_.drawer && !options_.drawer->Start(engine_.readOnlyDataPath)) return false;
    if (options_.drawer) eng::SetActiveTextMeasurer(options_.drawer->Measurer());
    Reshape();
    engine_.onRender = [this] { Draw(); };
    const char* canvas = options_.canvas.c_str();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, &OnOrientation);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, &OnContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, &OnContextRestored);
    Wake();
    return true;
  }

 private:
  static EM_BOOL OnAnimationFrame(double now, void* user) {
    static_cast<WebWindow*>(user)->AnimationFrame(now);
    return EM_FALSE;  // one at a time: the next is asked for when it is wanted
  }
  static void OnTimer(void* user) {
    auto* w = static_cast<WebWindow*>(user);
    w->timer_ = 0;
    w->Wake();
  }
  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebWindow*>(user)->Resized();
    return EM_FALSE;
  }
  static EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
    static_cast<WebWindow*>(user)->Resized();
    return EM_FALSE;
  }
  static EM_BOOL OnContextLost(int, const void*, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    eng::Log::Warn("web: the WebGL context was lost; drawing waits for it to come back");
    w->contextLost_ = true;
    if (w->options_.drawer) w->options_.drawer->Stop();
    return EM_TRUE;  // the browser may give it back
  }
  static EM_BOOL OnContextRestored(int, const void*, void* user) {
    static_cast<WebWindow*>(user)->ContextRestored();
    return EM_TRUE;
  }

  // A frame as soon as the display can show one.
  void Wake() {
    if (timer_) {
      emscripten_clear_timeout(timer_);
      timer_ = 0;
    }
    if (framePending_) return;
    framePending_ = true;
    emscripten_request_animation_frame(&OnAnimationFrame, this);
  }

  void SleepFor(double seconds) {
    const double ms = std::ceil(std::min(seconds, kIdleHeartbeatSeconds) * 1000);
    timer_ = emscripten_set_timeout(&OnTimer, ms, this);
  }

  void Resized() {
    reshape_ = true;
    Wake();
  }

  void ContextRestored() {
    emscripten_webgl_make_context_current(context_);
    contextLost_ = options_.drawer && !options_.drawer->Start(engine_.readOnlyDataPath);
    if (contextLost_) eng::Log::Error("web: the WebGL context came back, but drawing could not start again");
    if (!contextLost_) eng::Log::Info("web: the WebGL context is back");
    Resized();
  }

  // The canvas's CSS size and the screen's pixel ratio now: the drawing
  // buffer follows them.
  void Reshape() {
    reshape_ = false;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    const CanvasShape shape = FitDrawingBuffer(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
    if (shape == shape_) return;
    shape_ = shape;
    SetCurrentCanvasShape(shape);
    emscripten_set_canvas_element_size(options_.canvas.c_str(), shape.pixelWidth, shape.pixelHeight);
    input_.SetPixelRatio(shape.PixelRatio());
  }

  void Draw() {
    if (contextLost_) return;
    if (options_.drawer)
      options_.drawer->Draw(engine_, shape_.pixelWidth, shape_.pixelHeight, float(shape_.PixelRatio()));
    else
      ClearFrame(shape_.pixelWidth, shape_.pixelHeight);
  }

  // Early for the device's target rate (the display runs faster): this
  // animation frame passes.
  bool TooEarly(double now) const {
    const int fps = engine_.device().TargetFrameRate();
    return fps > 0 && !waited_ && last_ > 0 && now - last_ < kBeatTolerance * 1000.0 / fps;
  }

  void AnimationFrame(double now) {
    framePending_ = false;
    if (TooEarly(now)) {
      Wake();
      return;
    }
    const bool events = input_.TakeEvents() || reshape_;
    const double elapsed = last_ > 0 ? (now - last_) / 1000.0 : 1.0 / 60.0;
    // After a sleep nothing was moving: the engine catches up with the whole
    // of it, so that what was due meanwhile runs now.
    const double dt = waited_ ? std::max(elapsed, 1e-4) : std::clamp(elapsed, 1e-4, kMaxFrameSeconds);
    last_ = now;
    if (reshape_) Reshape();
    if (options_.viewer) options_.viewer->Update(dt);
    engine_.Tick(dt);
    eng::Input::EndFrame();
    if (options_.viewer) options_.viewer->EndFrame();
    if (firstFrame_) {
      firstFrame_ = false;
      ShowCanvas();
      if (options_.afterFirstFrame) options_.afterFirstFrame(engine_);
    }
    ScheduleNext(events);
  }

  void ScheduleNext(bool events) {
    const double due = engine_.SecondsUntilWork();
    // A head that can turn unannounced (a gyroscope, the viewer) needs every frame.
    const bool headMoves = engine_.device().GyroscopeEnabled() || (options_.viewer && options_.viewer->StereoViewOn());
    const bool quiet = due > 0 && !events && !headMoves;
    quietFrames_ = quiet ? quietFrames_ + 1 : 0;
    waited_ = false;
    if (quietFrames_ < kSettleFrames) {
      Wake();
      return;
    }
    waited_ = true;
    SleepFor(due);
  }

  eng::Engine& engine_;
  WebWindowOptions options_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
  WebInput input_;
  CanvasShape shape_;
  double last_ = 0;  // the last frame's time stamp (ms); 0 before the first
  bool waited_ = false;
  bool framePending_ = false;
  long timer_ = 0;
  bool reshape_ = false;
  bool firstFrame_ = true;
  bool contextLost_ = false;
  int quietFrames_ = 0;
};

// The page's window lives as long as the page.
WebWindow* theWindow = nullptr;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE CreateContext(const char* canvas) {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;  // the frame covers the page: nothing shows through
  a.depth = EM_FALSE;  // the desktop draws without a depth buffer too
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;  // as the desktop: edges come from the pictures
  a.premultipliedAlpha = EM_TRUE;
  a.preserveDrawingBuffer = EM_FALSE;
  a.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
  return emscripten_webgl_create_context(canvas, &a);
}

}  // namespace

bool StartWebWindow(eng::Engine& engine, WebWindowOptions options) {
  if (theWindow) {
    eng::Log::Error("web: the page's window is running already");
    return false;
  }
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = CreateContext(options.canvas.c_str());
  if (context <= 0) {
    eng::Log::Error("web: this browser gives no WebGL 2 context (error " + std::to_string(long(context)) + ")");
    ShowFailure(
        "This browser cannot draw the training: it has no WebGL 2. "
        "Try it in an up-to-date browser.");
    return false;
  }
  emscripten_webgl_make_context_current(context);
  auto* window = new WebWindow(engine, std::move(options), context);
  if (!window->Start()) {
    delete window;
    eng::Log::Error("web: the drawing could not start");
    ShowFailure("The training could not start drawing in this browser.");
    return false;
  }
  theWindow = window;
  return true;
}

}  // namespace plat::web
