#pragma once
#include <string>

#include "engine/routine.h"

namespace plat {

// How a stereo viewer's loader initialises, in the window and in the page:
// over one frame, then active when the stereo view can be drawn (why not is
// logged). A newer initialisation or a deinitialisation ends an older one
// still waiting.
class ViewerLoading {
 public:
  // unavailable: what keeps the view from being drawn, read once the frame
  // has passed ("" when it can); it outlives the routine.
  eng::Routine Initialize(const std::string* unavailable);
  void Deinitialize();
  bool complete() const { return complete_; }
  bool active() const { return active_; }

 private:
  bool complete_ = false;
  bool active_ = false;
  unsigned initialization_ = 0;  // a newer one ends the older
};

}  // namespace plat
