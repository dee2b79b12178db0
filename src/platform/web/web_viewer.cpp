/*
 * Keeps the viewer's running state and turns page events, pointer input and the sensor into what
 * the renderer and scenes read. StartSubsystems does nothing until InitializeLoader's routine has
 * made a loader active; it then sets running_, which gates input and head rotation. Follow places
 * the close mark that the next Press tests, and a press elsewhere starts a drag that feeds
 * TrackedHead when no sensor reports. The browser grants full screen and the turn asynchronously,
 * so scripts collect the results as bits that Update polls through NotePageState.
 */
#include "platform/web/web_viewer.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "engine/log.h"
#include "platform/gl/stereo_layout.h"
#include "platform/web/web_sensors.h"
#include "platform/web/web_wake_lock.h"

namespace plat::web {

namespace {

// What the page has of the viewer, as bits (PageState).
constexpr int kFullScreen = 1;
constexpr int kLandscape = 2;
constexpr int kAwake = 4;

// clang-format off
// Full screen first (the turn needs it), then landscape. Either may be
// refused: the viewer works without. Called within a tap's activation (the
// start button's).
EM_JS(void, WebViewerEnter, (), {
  const v = (window.aed360Viewer = window.aed360Viewer || {state : 0, on : false});
  v.on = true;
  if (!v.listening) {
    v.listening = true;
    // Leaving full screen by any route clears both bits, so 3 becomes 0: the browser drops the
    // orientation lock along with full screen.
    document.addEventListener('fullscreenchange', () => {
      if (document.fullscreenElement) v.state |= 1; else v.state &= ~3;
    });
  }
  const turn = () => {
    if (!screen.orientation || !screen.orientation.lock) return;
    screen.orientation.lock('landscape')
        .then(() => { if (v.on) v.state |= 2; })
        .catch((e) => console.warn('aed360: the screen cannot be turned landscape: ' + e));
  };
  const root = document.documentElement;
  if (root.requestFullscreen && !document.fullscreenElement) {
    // The turn waits for the promise, since browsers may refuse an orientation lock outside full
    // screen.
    root.requestFullscreen({navigationUI : 'hide'})
        .then(turn)
        .catch((e) => console.warn('aed360: the page cannot go full screen: ' + e));
  } else {
    turn();
  }
});

// Clearing v.on first keeps a lock granted late from setting the landscape bit again. The full
// screen bit is left to the fullscreenchange listener.
EM_JS(void, WebViewerLeave, (), {
  const v = window.aed360Viewer;
  if (!v) return;
  v.on = false;
  if (screen.orientation && screen.orientation.unlock) {
    // unlock may throw at once; swallowing that lets the rest of the leaving run.
    try { screen.orientation.unlock(); } catch (e) {}
  }
  v.state &= ~2;
  if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(() => {});
});

EM_JS(int, WebViewerPageState, (), { return window.aed360Viewer ? window.aed360Viewer.state : 0; });
// clang-format on

int PageState() { return WebViewerPageState() | (ScreenKeptAwake() ? kAwake : 0); }

}  // namespace

WebViewer::WebViewer(ViewerProfiles profiles) : profiles_(std::move(profiles)) {}

WebViewer::~WebViewer() { StopSubsystems(); }

const StereoSettings& WebViewer::Follow(int pixelWidth, int pixelHeight) {
  stereo_.on = running_ || alwaysStereo_;
  stereo_.closeMark = running_;
  stereo_.profile = profiles_.current();
  closeMark_ = running_ ? CloseMarkRect(pixelWidth, pixelHeight) : eng::UiRect{};
  return stereo_;
}

bool WebViewer::Press(float x, float y) {
  if (!running_) return false;
  if (!closeMark_.Empty() && closeMark_.Contains({x, y})) {
    closePressed_ = true;
    return true;
  }
  // The gaze chooses in the viewer: a finger on the screen only turns the
  // head, and only where no sensor does.
  dragging_ = true;
  lastX_ = x;
  lastY_ = y;
  return true;
}

bool WebViewer::Drag(float x, float y) {
  if (!dragging_) return false;
  // The last position below moves on even while the sensor reports, so a drag that takes over
  // midway starts without a jump.
  if (!OrientationSensor::Instance().Reporting()) dragged_ = TurnByPointer(dragged_, x - lastX_, y - lastY_);
  lastX_ = x;
  lastY_ = y;
  return true;
}

bool WebViewer::Release() {
  if (!dragging_) return false;
  dragging_ = false;
  return true;
}

bool WebViewer::Key(const char* domKey) {
  if (!running_ || std::strcmp(domKey, "Escape") != 0) return false;
  closePressed_ = true;
  return true;
}

void WebViewer::Update(double) {
  if (running_) NotePageState();
}

void WebViewer::NotePageState() {
  const int state = PageState();
  // The exclusive or leaves only the bits that differ: from 1 to 5 gives 4, so only the wake lock
  // line is logged.
  const int changed = state ^ pageState_;
  pageState_ = state;
  if (changed & kFullScreen) eng::Log::Info(state & kFullScreen ? "viewer: full screen" : "viewer: full screen left");
  if (changed & kLandscape) eng::Log::Info(state & kLandscape ? "viewer: turned landscape" : "viewer: turn let go");
  if (changed & kAwake)
    eng::Log::Info(state & kAwake ? "viewer: the screen is kept awake" : "viewer: the screen may sleep");
}

eng::Routine WebViewer::InitializeLoader() {
  running_ = false;
  return loading_.Initialize(&stereoUnavailable_);
}

void WebViewer::StartSubsystems() {
  if (!loading_.active() || running_) return;
  running_ = true;
  closePressed_ = false;
  dragging_ = false;
  eng::Log::Info(OrientationSensor::Instance().Reporting() ? "viewer: the head follows the orientation sensor"
                                                           : "viewer: no orientation sensor; a drag turns the head");
  WebViewerEnter();
  KeepScreenAwake(AwakeHolder::Viewer, true);
}

// Safe to repeat: DeinitializeLoader and the destructor both call it, and the running_ test makes
// later calls do nothing.
void WebViewer::StopSubsystems() {
  if (!running_) return;
  running_ = false;
  closePressed_ = false;
  dragging_ = false;
  closeMark_ = {};
  WebViewerLeave();
  KeepScreenAwake(AwakeHolder::Viewer, false);
  // Update stops polling once running_ is false, so the state is noted here once more.
  NotePageState();
}

void WebViewer::DeinitializeLoader() {
  StopSubsystems();
  loading_.Deinitialize();
}

eng::Quat WebViewer::TrackedHead() const {
  const OrientationSensor& sensor = OrientationSensor::Instance();
  return sensor.Reporting() ? HeadOfAttitude(sensor.attitude()) : RotationOf(dragged_);
}

void WebViewer::Recenter() { centre_ = HeadingOf(TrackedHead()); }

// The head relative to the last Recenter: with centre_ a 30 degree turn and the head at 50 degrees
// about the same axis, the result is 20.
eng::Quat WebViewer::HeadRotation() const {
  if (!running_) return eng::Quat();
  return centre_.Inverse() * TrackedHead();
}

}  // namespace plat::web
