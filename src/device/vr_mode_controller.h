#pragma once
#include "base/session.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace eng {
class XrSession;
}

namespace aed {

class ExperienceFlow;
class Manager_Flow_Base;

// Starts and stops the stereo viewer mode; lives on the application manager's
// object. While the viewer runs it watches the viewer's close mark, which
// leaves the viewer during the experience and asks whether to leave the video.
class VrModeController : public eng::Component {
 public:
  static constexpr double kExitPopUpDelay = 0.8;
  // The notice that the viewer could not be started.
  static constexpr const char* kNoViewerTitle = "P_POPUP_NOVIEWER_TITLE";
  static constexpr const char* kNoViewerDescription = "P_POPUP_NOVIEWER_DESCRIPTION";

  // The run's session, handed once; the flow of the scene on show, handed by
  // each scene's builder (empty between scenes).
  eng::Ref<Session> session;
  eng::Ref<Manager_Flow_Base> sceneFlow;

  // The viewer runs: the XR loader initialised with an active loader (a failed
  // initialisation leaves the mode off).
  bool _isVrModeEnabled() const;

  void EnterVR();
  void ExitVR();
  void StopXR();
  // The same as pressing the viewer's close mark.
  void OpenClosingPopUp();

  void Start() override;
  void Update() override;

 private:
  eng::XrSession& Xr() const;
  eng::Routine StartXR();
  eng::Routine ExitFlow();
  // The exit pop-up's "stay": the flow resumes in the viewer on the same page.
  void StayInViewer();
  // The viewer asked for did not start: back to the phone screen, with the
  // notice that says so.
  void ViewerRefused();
  eng::Routine TellViewerRefused();
  // The scene's flow when it runs the experience.
  ExperienceFlow* Experience() const;

  eng::RoutineHandle starting_;
};

}  // namespace aed
