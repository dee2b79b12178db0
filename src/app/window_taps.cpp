/*
 * Plays a scripted run of clicks, key presses, drags and resizes into the application, one step at
 * a time. StartWindowTaps creates the component and hands it the lists; Update then keeps one
 * index per list and serves a list only when those before it are used up. Taps look their control
 * up by path each frame and wait for it to stay tappable. The other steps wait on still_, the
 * quiet time that a step or a scene change sets back to zero.
 */
#include "app/window_taps.h"

#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/gaze_target.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/ui_input.h"
#include "engine/ui_layout.h"

namespace aed {

void WindowTaps::Awake() { engine().DontDestroyOnLoad(&object()); }

// On a world canvas the gaze target alone decides. Elsewhere a button is asked before a toggle,
// and an object with neither is not tappable, so waiting for it ends in the timeout.
bool WindowTaps::Tappable(const eng::Object& o) const {
  if (!o.activeInHierarchy() || o.IsPendingDestroy()) return false;
  const eng::Canvas* canvas = eng::CanvasOf(o);
  if (!canvas) return false;
  if (canvas->mode == eng::Canvas::Mode::World) {
    const auto* target = o.GetComponent<eng::GazeTarget>();
    return target && target->IsGazeable();
  }
  if (const auto* b = o.GetComponent<eng::UiButton>()) return b->IsInteractable();
  if (const auto* t = o.GetComponent<eng::UiToggle>()) return t->IsInteractable();
  return false;
}

void WindowTaps::TapAtCentre(eng::Object& o) {
  const std::string& path = paths[next_];
  // On the viewer canvas the tap is the viewer's trigger on that control.
  if (auto* target = o.GetComponent<eng::GazeTarget>(); target && eng::CanvasOf(o)->mode == eng::Canvas::Mode::World) {
    eng::Log::Info("tap: " + path);
    target->RaiseClick();
    return;
  }
  const std::optional<eng::Vec2> centre = eng::ScreenCentreOf(o, eng::ScreenSizeOf(engine()));
  if (!centre) return;
  const float x = centre->x, y = centre->y;
  eng::Log::Info("tap: " + path);
  // The tap goes to whatever control lies at that point. Comparing the hit with o afterwards only
  // adds an error to the log; the walk goes on with the next step.
  const eng::TapResult hit = eng::UiInput::TapAt(engine(), x, y);
  if (!hit || &hit.control->object() != &o)
    eng::Log::Error("tap: " + path + " is covered at its centre (" + std::to_string(int(x)) + ", " +
                    std::to_string(int(y)) + ")");
}

void WindowTaps::Update() {
  if (next_ >= paths.size() && nextKey_ >= keys.size() && nextDrag_ >= drags.size() && nextResize_ >= resizes.size())
    return;
  engine().RequestFrame();  // it watches the controls every frame
  // scene_ still holds the previous frame's name here, so it must be updated after this line, or a
  // scene change would go unnoticed.
  still_ = scene_ == engine().scenes().CurrentName() ? still_ + engine().deltaTime() : 0;
  scene_ = engine().scenes().CurrentName();
  if (next_ < paths.size()) {
    UpdateTaps();
  } else if (nextKey_ < keys.size()) {
    UpdateKeys();
  } else if (nextDrag_ < drags.size()) {
    UpdateWindowStep(drags, nextDrag_, drag, "drag", ",");
  } else {
    UpdateWindowStep(resizes, nextResize_, resize, "resize", "x");
  }
}

void WindowTaps::UpdateKeys() {
  if (still_ < kKeySettleSeconds) return;
  const eng::KeyChord key = keys[nextKey_++];
  eng::Log::Info("key: " + std::string(eng::KeyNameOf(key)));
  if (press) press(key);
  still_ = 0;
}

void WindowTaps::UpdateWindowStep(const std::vector<eng::Vec2>& steps, size_t& next,
                                  const std::function<void(eng::Vec2)>& act, const char* name, const char* between) {
  if (still_ < kDragSettleSeconds) return;
  const eng::Vec2 v = steps[next++];
  eng::Log::Info(std::string(name) + ": " + std::to_string(int(v.x)) + between + std::to_string(int(v.y)));
  if (act) act(v);
  still_ = 0;
}

void WindowTaps::UpdateTaps() {
  const double dt = engine().deltaTime();
  waited_ += dt;
  eng::Object* o = engine().Find(paths[next_]);
  // The time must be unbroken: after 0.3 s tappable and one frame hidden, the count starts again
  // from 0 and needs the full 0.4 s.
  ready_ = o && Tappable(*o) ? ready_ + dt : 0;
  if (ready_ >= kSettleSeconds) {
    TapAtCentre(*o);
    ++next_;
    // Clearing waited_ gives the next path its own 15 s, and clearing still_ makes a key that
    // follows the last tap wait its 0.8 s.
    waited_ = ready_ = still_ = 0;
  } else if (waited_ > kWaitSeconds) {
    eng::Log::Error("tap: " + paths[next_] + " did not become tappable");
    // With all four indexes at their ends, Update returns at its first test from the next frame
    // on.
    next_ = paths.size();
    nextKey_ = keys.size();  // the walk did not get where the keys and drags belong
    nextDrag_ = drags.size();
    nextResize_ = resizes.size();
  }
}

void StartWindowTaps(eng::Engine& engine, WindowSteps steps) {
  if (steps.taps.empty() && steps.keys.empty() && steps.drags.empty() && steps.resizes.empty()) return;
  auto* taps = engine.CreateObject("WindowTaps")->AddComponent<WindowTaps>();
  taps->paths = std::move(steps.taps);
  taps->keys = std::move(steps.keys);
  taps->press = std::move(steps.press);
  taps->drags = std::move(steps.drags);
  taps->drag = std::move(steps.drag);
  taps->resizes = std::move(steps.resizes);
  taps->resize = std::move(steps.resize);
}

}  // namespace aed
