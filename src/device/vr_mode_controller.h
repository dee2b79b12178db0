#pragma once
#include "engine/component.h"

namespace aed {

// Starts and stops the stereo viewer mode; lives on the application manager's object.
class VrModeController : public eng::Component {
 public:
  void EnterVR();
  void ExitVR();
  bool IsViewerOn() const { return viewerOn_; }

 private:
  bool viewerOn_ = false;
};

}  // namespace aed
