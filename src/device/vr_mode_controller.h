#pragma once
#include "engine/component.h"
#include "engine/routine.h"

namespace eng {
class XrSession;
}

namespace aed {

// Starts and stops the stereo viewer mode; lives on the application manager's
// object. While the viewer runs it watches the viewer's close mark, which
// leaves the viewer during the experience and asks whether to leave the video.
class VrModeController : public eng::Component {
 public:
  static constexpr double kExitPopUpDelay = 0.8;

  // The viewer runs: the XR loader initialised with an active loader (a failed
  // initialisation leaves the mode off).
  bool _isVrModeEnabled() const;

  void EnterVR();
  void ExitVR();
  void StopXR();
  // The same as pressing the viewer's close mark.
  void OpenClosingPopuP();

  void Start() override;
  void Update() override;

 private:
  eng::XrSession& Xr() const;
  eng::Routine StartXR();
  eng::Routine ExitFlow();
  // The exit pop-up's "stay": the flow resumes in the viewer on the same page.
  void StayInViewer();

  eng::RoutineHandle starting_;
};

}  // namespace aed
