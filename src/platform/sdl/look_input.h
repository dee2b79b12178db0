#pragma once
#include <SDL.h>

#include "platform/sdl/head_pose.h"

namespace plat {

// A head turned by the mouse and the arrow keys, for a machine without a
// gyroscope: a drag with the right button (with the left one too while
// `leftTurns`, the stereo view being on) and the held arrow keys. The window
// hands it its events; what it takes is not a tap.
class LookInput {
 public:
  // True when the event was the head's (the pointer must not see it).
  bool HandleEvent(const SDL_Event& e, bool leftTurns);
  // Once a frame: the held keys turn the head.
  void Update(double dt);
  // Releases what is held (the window lost the keyboard, the viewer closed).
  void Release();

  HeadAngles angles() const { return angles_; }
  void SetAngles(HeadAngles a) { angles_ = a; }
  eng::Quat Rotation() const { return RotationOf(angles_); }
  // A key or a drag is held: the head may turn in the next frame.
  bool Turning() const { return keys_.Any() || dragging_ != 0; }

 private:
  bool Key(SDL_Keycode key, bool down);

  HeadAngles angles_;
  ArrowKeys keys_;
  Uint8 dragging_ = 0;  // the button of the drag, 0 for none
};

}  // namespace plat
