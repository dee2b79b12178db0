#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui_focus.h"

namespace aed {

// --tap PATH (repeatable): clicks each phone-canvas control in turn where the
// window shows it (the centre of its rect on the device screen, through the
// same hit test as the pointer), or a viewer-canvas control through its gaze
// target's click (the viewer's trigger), once it has been active and
// interactable for a moment, so that a window run can be walked to a page
// without hands.
// Survives scene loads; a control that does not become tappable within the
// wait ends the walk with an error in the log.
//
// --keys (repeatable) follows the taps: each key is handed to `press` (the
// window turns it into the keyboard's events) once the last step and the last
// scene load are kKeySettleSeconds behind (past a page's fade).
//
// --drag DX,DY (repeatable) follows the keys: each is handed to `drag` (the
// window turns it into the mouse's events) once the last step and the last
// scene load are kDragSettleSeconds behind; --resize WxH (repeatable) follows
// the drags in the same way, handed to `resize`.
class WindowTaps : public eng::Component {
 public:
  static constexpr double kSettleSeconds = 0.4;  // past a page's fade-in
  static constexpr double kWaitSeconds = 15;
  static constexpr double kDragSettleSeconds = 1.5;  // a loaded scene's viewer is on by then
  static constexpr double kKeySettleSeconds = 0.8;

  std::vector<std::string> paths;
  std::vector<eng::KeyChord> keys;
  std::function<void(eng::KeyChord)> press;
  std::vector<eng::Vec2> drags;  // window points
  std::function<void(eng::Vec2)> drag;
  std::vector<eng::Vec2> resizes;  // window points
  std::function<void(eng::Vec2)> resize;

  void Awake() override;
  void Update() override;

 private:
  bool Tappable(const eng::Object& o) const;
  void TapAtCentre(eng::Object& o);
  void UpdateTaps();
  void UpdateKeys();
  // The next drag or resize, once the scene has settled; logged as
  // "NAME: XBETWEENY".
  void UpdateWindowStep(const std::vector<eng::Vec2>& steps, size_t& next, const std::function<void(eng::Vec2)>& act,
                        const char* name, const char* between);

  size_t next_ = 0;
  size_t nextKey_ = 0;
  size_t nextDrag_ = 0;
  size_t nextResize_ = 0;
  double still_ = 0;  // seconds since the last step or scene load
  std::string scene_;
  double waited_ = 0;
  double ready_ = 0;
};

// What the window does after its first frame, in turn.
struct WindowSteps {
  std::vector<std::string> taps;
  std::vector<eng::KeyChord> keys;
  std::function<void(eng::KeyChord)> press;
  std::vector<eng::Vec2> drags;
  std::function<void(eng::Vec2)> drag;
  std::vector<eng::Vec2> resizes;
  std::function<void(eng::Vec2)> resize;
};

// Starts the walk over the taps, then the keys, then the drags, then the
// resizes (nothing when there are none).
void StartWindowTaps(eng::Engine& engine, WindowSteps steps);

}  // namespace aed
