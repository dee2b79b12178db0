#pragma once
#include "app/driver/driver_target.h"
#include "engine/ref.h"

namespace eng {
class Engine;
class ScriptedGaze;
}  // namespace eng

namespace aed::driver {

// The driver's gaze: `gaze PATH` rests it on an object of the world canvas
// (over with the centre of its rect; it stays on that object until told
// otherwise), `gaze still PATH` looks at where the object is now and holds the
// head still there, `gaze none` takes it away, `click PATH` raises the
// object's gaze click. From its creation the scenes' gaze casters follow it
// instead of the head, so nothing is looked at unless the script says so.
class GazeHook : public DriverTarget {
 public:
  // Create before the first scene is built.
  explicit GazeHook(eng::Engine& engine);

  HookResult SetGaze(eng::Object* target) override;
  HookResult HoldGaze(eng::Object& target) override;
  HookResult Click(eng::Object& target) override;

 private:
  eng::ScriptedGaze* Script();

  eng::Engine& engine_;
  eng::Ref<eng::ScriptedGaze> script_;
};

}  // namespace aed::driver
