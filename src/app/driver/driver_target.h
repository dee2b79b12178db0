#pragma once
#include <string>

namespace eng {
class Object;
}

namespace aed::driver {

// What a hook did with a request of the driver.
struct HookResult {
  enum class Outcome { NotMine, Done, Failed };
  Outcome outcome = Outcome::NotMine;
  std::string failure;

  static HookResult NotMine() { return {}; }
  static HookResult Done() { return {Outcome::Done, {}}; }
  static HookResult Failed(std::string why) { return {Outcome::Failed, std::move(why)}; }
};

// The driver's reach into input pieces it cannot drive through plain engine
// calls (gaze, touch movement, the viewer's close mark). The code that owns such
// a piece implements the operations it serves and answers NotMine to the rest.
// Targets are found as components of the running scenes (a class deriving from
// both eng::Component and DriverTarget) and among those added to the driver.
class DriverTarget {
 public:
  virtual ~DriverTarget() = default;
  // Rests the viewer gaze on the object until changed; null takes it away.
  virtual HookResult SetGaze(eng::Object* target) {
    (void)target;
    return HookResult::NotMine();
  }
  // Turns the head so that the gaze meets the object's centre, then holds the
  // head still: the gaze meets whatever comes and goes there.
  virtual HookResult HoldGaze(eng::Object& target) {
    (void)target;
    return HookResult::NotMine();
  }
  // Raises the object's own gaze click event.
  virtual HookResult Click(eng::Object& target) {
    (void)target;
    return HookResult::NotMine();
  }
  // The first touch moves by (dx, dy) pixels in the coming frame; called once
  // before every frame of a swipe, then EndTouch after the last.
  virtual HookResult MoveTouch(float dx, float dy) {
    (void)dx;
    (void)dy;
    return HookResult::NotMine();
  }
  virtual HookResult EndTouch() { return HookResult::NotMine(); }
  // Presses the viewer's close mark.
  virtual HookResult CloseViewer() { return HookResult::NotMine(); }
};

}  // namespace aed::driver
