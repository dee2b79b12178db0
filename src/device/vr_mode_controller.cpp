#include "device/vr_mode_controller.h"

namespace aed {

// The viewer session (stereo rendering, head tracking) joins with the viewer
// back end; until then the controller only tracks whether the mode is on.
void VrModeController::EnterVR() { viewerOn_ = true; }
void VrModeController::ExitVR() { viewerOn_ = false; }

}  // namespace aed
