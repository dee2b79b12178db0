#include "platform/sdl/window_loop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/log.h"
#include "engine/ui_focus.h"
#include "engine/ui_input.h"
#include "engine/ui_layout.h"
#include "engine/video_player.h"
#include "platform/gl/frame_times.h"
#include "platform/gl/renderer.h"
#include "platform/gl/stereo_layout.h"
#include "platform/gl/stereo_view.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_picture_decoder.h"
#include "platform/sdl/sdl_text_rasterizer.h"
#include "platform/sdl/sdl_xr_session.h"
#include "platform/sdl/window_shape.h"

namespace plat {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall is not played back at once
constexpr int kDefaultFps = 60;
// With nothing to do the window waits for events, and draws at least this
// often all the same (a back end whose change no one announced).
constexpr double kIdleHeartbeatSeconds = 1.0;
// Frames drawn after the last one that had work, before waiting: changes made
// after a frame's drawing (destroys, a scene load) are shown by the next.
constexpr int kSettleFrames = 2;

// Libraries and the window, released in reverse order.
struct SdlSession {
  bool sdl = false, sensor = false, ttf = false, img = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlSession() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (img) IMG_Quit();
    if (ttf) TTF_Quit();
    // Only what the window started: the sound output keeps its own part of SDL.
    if (sensor) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (sdl) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

void InitialSize(const eng::Engine& engine, const WindowOptions& o, int& w, int& h) {
  if (o.width > 0 && o.height > 0) {
    w = o.width;
    h = o.height;
    return;
  }
  eng::Vec2 reference{1280, 720};
  bool found = false;
  eng::ForEachCanvas(engine, [&](eng::Object&, eng::Canvas& c) {
    if (!found && c.mode == eng::Canvas::Mode::Screen) reference = c.referenceSize, found = true;
  });
  SDL_Rect usable{0, 0, 1280, 720};
  SDL_GetDisplayUsableBounds(0, &usable);
  const SDL_Point size = FitToDisplay(reference.x, reference.y, usable);
  w = size.x;
  h = size.y;
}

bool OpenWindow(SdlSession& s, const eng::Engine& engine, const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    eng::Log::Error(std::string("window: SDL could not start: ") + SDL_GetError());
    return false;
  }
  s.sdl = true;
  s.sensor = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;  // without it: no gyroscope
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  int w = 0, h = 0;
  InitialSize(engine, o, w, h);
  s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    eng::Log::Error(std::string("window: could not open a window: ") + SDL_GetError());
    return false;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context) {
    eng::Log::Error(std::string("window: no OpenGL 3.3 core context: ") + SDL_GetError());
    return false;
  }
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  if (TTF_Init() != 0) {
    eng::Log::Error(std::string("window: SDL_ttf could not start: ") + TTF_GetError());
    return false;
  }
  s.ttf = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  s.img = true;
  return true;
}

void FitToCanvas(SDL_Window* window, const eng::Engine& engine, const WindowOptions& o) {
  int w = 0, h = 0, cw = 0, ch = 0;
  InitialSize(engine, o, w, h);
  SDL_GetWindowSize(window, &cw, &ch);
  if (w == cw && h == ch) return;
  SDL_SetWindowSize(window, w, h);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Until the video back end gives pictures: a test pattern on the sphere of
// the scene's player.
Renderer::SphereSource TestPatternSource(eng::Engine& engine, Renderer& renderer) {
  return [&engine, &renderer](SphereFrame& frame) {
    eng::VideoPlayer360* player = eng::FindLiveVideoPlayer(engine);
    eng::Object* sphere = player ? player->videoSphere.get() : nullptr;
    if (!sphere || !sphere->activeInHierarchy()) return false;
    frame.texture = renderer.sphere().testPattern();
    frame.rotation = sphere->transform().rotation();
    return true;
  };
}

float PixelRatio(SDL_Window* window) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  return ww > 0 ? float(dw) / float(ww) : 1.0f;
}

// The stereo view as the session has it this frame (on regardless with
// `always`); the session learns where the close mark is (nowhere while the
// view is off).
void FollowSession(SdlXrSession* xr, bool always, int width, int height, StereoSettings& stereo) {
  const bool viewer = xr && xr->StereoViewOn();
  stereo.on = always || viewer;
  stereo.closeMark = viewer;
  if (!xr) return;
  stereo.profile = xr->viewerProfile();
  const eng::UiRect mark = CloseMarkRect(width, height);
  xr->SetCloseMarkRect(viewer ? SDL_Rect{int(mark.xMin), int(mark.yMin), int(mark.width()), int(mark.height())}
                              : SDL_Rect{0, 0, 0, 0});
}

// Handles the window's events; false when the window was closed. `any`: an
// event came (input, or the window shown, moved or resized: worth a frame).
// The viewer (when there is a session) sees each event before the pointer.
bool PumpEvents(eng::Engine& engine, SDL_Window* window, eng::PointerTracker& pointer, SdlXrSession* xr, bool& any) {
  float ratio = PixelRatio(window);
  SDL_Event e;
  any = false;
  while (SDL_PollEvent(&e)) {
    any = true;
    // Every key let go is let go, even one the viewer takes (an arrow held
    // over a switch to the viewer would turn on for good).
    if (e.type == SDL_KEYUP)
      if (const std::optional<eng::Key> key = EngineKey(e.key.keysym.sym)) eng::Input::ReleaseKey(*key);
    if (xr && xr->HandleEvent(e, ratio)) continue;
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          pointer.Down(engine, float(e.button.x) * ratio, float(e.button.y) * ratio);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          pointer.Up(engine, float(e.button.x) * ratio, float(e.button.y) * ratio);
        break;
      case SDL_MOUSEMOTION: pointer.Move(engine, float(e.motion.x) * ratio, float(e.motion.y) * ratio); break;
      case SDL_MOUSEWHEEL: {
        float steps = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
        pointer.Wheel(engine, steps);
        break;
      }
      case SDL_KEYDOWN: {
        const eng::KeyChord chord = ChordOf(e.key.keysym);
        // Held Tab walks on through the controls; other keys count once.
        if (chord.key == eng::Key::Count || (e.key.repeat && chord.key != eng::Key::Tab)) break;
        eng::PressKey(engine, chord);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) eng::Input::ReleaseKeys();
        break;
      default: break;
    }
  }
  return true;
}

// Holds the frame rate at the target where vsync does not (no vsync, a
// faster display, a virtual one): frames start on a steady beat. A frame that
// ran late is followed at once; one that starts more than a beat behind (a
// stall, a wait for events) starts the beat again instead of a burst.
class FramePacer {
 public:
  // After the work of the frame that started at frameStart.
  void Wait(int fps, Uint64 frameStart) {
    if (fps <= 0) fps = kDefaultFps;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 beat = frequency / Uint64(fps);
    if (next_ == 0 || frameStart > next_ + beat) next_ = frameStart;
    next_ += beat;  // when the next frame is due
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next_ > now) SDL_Delay(Uint32((next_ - now) * 1000 / frequency));
  }

 private:
  Uint64 next_ = 0;
};

// Sleeps until an event comes or `seconds` have passed.
void WaitForEvent(double seconds) {
  if (seconds <= 0) return;
  const double ms = std::ceil(std::min(seconds, kIdleHeartbeatSeconds) * 1000);
  SDL_WaitEventTimeout(nullptr, int(ms));
}

}  // namespace

void PushMouseDrag(float dx, float dy) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  int x = w / 2, y = h / 2;
  SDL_Event e{};
  e.button = {SDL_MOUSEBUTTONDOWN, 0, SDL_GetWindowID(window), 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, x, y};
  SDL_PushEvent(&e);
  constexpr int kSteps = 10;
  int movedX = 0, movedY = 0;
  for (int i = 1; i <= kSteps; ++i) {
    const int toX = int(std::lround(dx * float(i) / kSteps)), toY = int(std::lround(dy * float(i) / kSteps));
    e = {};
    e.motion = {SDL_MOUSEMOTION, 0,           SDL_GetWindowID(window), 0, SDL_BUTTON_LMASK, x + toX, y + toY,
                toX - movedX,    toY - movedY};
    SDL_PushEvent(&e);
    movedX = toX, movedY = toY;
  }
  e = {};
  e.button = {SDL_MOUSEBUTTONUP, 0,         SDL_GetWindowID(window), 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0,
              x + movedX,        y + movedY};
  SDL_PushEvent(&e);
}

void ResizeWindow(int width, int height) {
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowSize(window, width, height);
}

void PushKey(eng::KeyChord chord) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  const SDL_Keycode sym = SdlKey(chord.key);
  if (!window || sym == SDLK_UNKNOWN) return;
  SDL_Event e{};
  e.key.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.keysym.mod = chord.shift ? KMOD_LSHIFT : KMOD_NONE;
  SDL_PushEvent(&e);
  e.key.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

int RunWindow(eng::Engine& engine, const WindowOptions& options) {
  SdlSession session;
  if (!OpenWindow(session, engine, options)) return 1;

  Renderer renderer(std::make_unique<SdlTextRasterizer>(), std::make_unique<SdlPictureDecoder>());
  if (!renderer.Init(engine.readOnlyDataPath)) {
    eng::Log::Error("window: the renderer could not start");
    return 1;
  }
  renderer.SetSphereSource(TestPatternSource(engine, renderer));
  StereoSettings sessionStereo;  // the session's, as it stands when a frame is drawn
  const bool followSession = options.xr || options.alwaysStereo;
  if (followSession) renderer.SetStereo(&sessionStereo);
  if (options.onGlReady) options.onGlReady(renderer);

  if (options.device) options.device->AttachWindow(session.window);
  if (options.xr) options.xr->AttachWindow(session.window, renderer.stereoUnavailable());
  eng::SetActiveTextMeasurer(&renderer.measurer());
  eng::Input::Reset();

  int drawableW = 0, drawableH = 0;
  auto previousRender = engine.onRender;
  engine.onRender = [&] {
    if (previousRender) previousRender();
    if (followSession) FollowSession(options.xr, options.alwaysStereo, drawableW, drawableH, sessionStereo);
    renderer.DrawFrame(engine, drawableW, drawableH, PixelRatio(session.window));
  };

  eng::PointerTracker pointer;
  FramePacer pacer;
  FrameTimes frames;  // from one frame's start to the next one's, waits for events left out
  FrameTimes work;    // from a frame's start to its swap: the time it costs
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 started = SDL_GetPerformanceCounter();
  auto seconds = [frequency](Uint64 ticks) { return double(ticks) / double(frequency); };
  // A run bounded by frames measures them: every frame is drawn.
  const bool onDemand = options.quitAfterFrames < 0;
  Uint64 last = started;
  bool firstFrame = true;
  long frameCount = 0;
  int quietFrames = 0;
  double waitSeconds = 0;  // how long to wait for events before the next frame
  for (;;) {
    WaitForEvent(waitSeconds);
    bool events = false;
    if (!PumpEvents(engine, session.window, pointer, options.xr, events)) break;
    Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = seconds(now - last);
    // After a wait nothing was moving: the engine catches up with the whole
    // of it, so that what was due meanwhile runs now.
    double dt = waitSeconds > 0 ? std::max(elapsed, 1e-4) : std::clamp(elapsed, 1e-4, kMaxFrameSeconds);
    if (waitSeconds <= 0) frames.Add(elapsed);
    last = now;

    SDL_GL_GetDrawableSize(session.window, &drawableW, &drawableH);
    if (options.xr) options.xr->Update(dt);
    if (options.device) options.device->Update(dt);
    engine.Tick(dt);
    eng::Input::EndFrame();
    if (options.xr) options.xr->EndFrame();
    // The first scene is built by the first frame: now the window can take
    // its canvas's shape.
    if (firstFrame) {
      if (options.width <= 0) FitToCanvas(session.window, engine, options);
      if (options.afterFirstFrame) options.afterFirstFrame(engine);
    }
    firstFrame = false;
    ++frameCount;

    const double runSeconds = seconds(now - started);
    bool done = (options.quitAfter >= 0 && runSeconds >= options.quitAfter) ||
                (options.quitAfterFrames >= 0 && frameCount >= options.quitAfterFrames);
    if (done && !options.screenshotPath.empty()) {
      SaveScreenshot(options.screenshotPath, drawableW, drawableH);
      WriteScreenLayout(engine, options.screenshotPath + ".layout");
    }
    SDL_GL_SwapWindow(session.window);
    work.Add(seconds(SDL_GetPerformanceCounter() - now));
    if (done) break;

    const double due = onDemand ? engine.SecondsUntilWork() : 0;
    // A turning head, or one that can turn unannounced (a gyroscope), needs every frame.
    const bool headMoves =
        engine.device().GyroscopeEnabled() || (options.xr && (options.xr->StereoViewOn() || options.xr->Turning()));
    const bool quiet = due > 0 && !events && !headMoves;
    quietFrames = quiet ? quietFrames + 1 : 0;
    waitSeconds = 0;
    if (quietFrames < kSettleFrames) {
      pacer.Wait(engine.device().TargetFrameRate(), now);
      continue;
    }
    waitSeconds = due;
    if (options.quitAfter >= 0)
      waitSeconds =
          std::min(waitSeconds, std::max(1e-3, options.quitAfter - seconds(SDL_GetPerformanceCounter() - started)));
  }

  if (!options.frameTimesPath.empty()) {
    frames.Append(options.frameTimesPath, "frame_", kDefaultFps, options.frameTimesSkip);
    work.Append(options.frameTimesPath, "work_", kDefaultFps, options.frameTimesSkip);
    renderer.pictureTimes().Append(options.frameTimesPath, "picture_", kDefaultFps, options.frameTimesSkip);
    renderer.drawTimes().Append(options.frameTimesPath, "draw_", kDefaultFps, options.frameTimesSkip);
  }
  if (options.onGlRelease) options.onGlRelease();
  engine.onRender = previousRender;
  eng::SetActiveTextMeasurer(nullptr);
  if (options.xr) options.xr->AttachWindow(nullptr);
  if (options.device) options.device->AttachWindow(nullptr);
  renderer.Shutdown();
  return 0;
}

}  // namespace plat
