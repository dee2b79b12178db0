#include "device/vr_mode_controller.h"

#include <functional>

#include "base/enums.h"
#include "base/session.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/xr_session.h"
#include "experience/experience_flow.h"
#include "flow/interfaces.h"
#include "flow/manager_flow_base.h"

namespace aed {

eng::XrSession& VrModeController::Xr() const { return engine().xr(); }

bool VrModeController::_isVrModeEnabled() const {
  const eng::XrSession& xr = Xr();
  return xr.IsInitializationComplete() && xr.HasActiveLoader();
}

ExperienceFlow* VrModeController::Experience() const { return dynamic_cast<ExperienceFlow*>(sceneFlow.get()); }

void VrModeController::Start() {
  eng::Device& device = engine().device();
  device.SetNeverSleep(true);
  device.SetBrightness(1);
}

void VrModeController::Update() {
  if (!_isVrModeEnabled()) return;
  eng::XrSession& xr = Xr();
  if (xr.IsCloseButtonPressed()) OpenClosingPopUp();
  xr.UpdateScreenParams();
}

void VrModeController::EnterVR() {
  // A start still waiting for its loader is replaced: entering again initialises again.
  StopRoutine(starting_);
  starting_ = StartRoutine(StartXR());
  eng::XrSession& xr = Xr();
  if (xr.HasNewDeviceParams()) xr.ReloadDeviceParams();
  xr.Recenter();
}

eng::Routine VrModeController::StartXR() {
  eng::Log::Info("Initializing XR...");
  eng::XrSession& xr = Xr();
  co_await xr.InitializeLoader();
  starting_ = {};
  if (!xr.HasActiveLoader()) {
    eng::Log::Error("Initializing XR Failed.");
    ViewerRefused();
    co_return;
  }
  eng::Log::Info("XR initialized.");
  eng::Log::Info("Starting XR...");
  xr.StartSubsystems();
  eng::Log::Info("XR started.");
}

void VrModeController::ExitVR() { StopXR(); }

void VrModeController::StopXR() {
  // Leaving while the loader still initialises: the viewer must not come on afterwards.
  StopRoutine(starting_);
  starting_ = {};
  eng::XrSession& xr = Xr();
  if (!xr.HasSettings()) return;
  eng::Log::Info("Stopping XR...");
  xr.StopSubsystems();
  eng::Log::Info("XR stopped.");
  eng::Log::Info("Deinitializing XR...");
  xr.DeinitializeLoader();
  eng::Log::Info("XR deinitialized.");
}

void VrModeController::OpenClosingPopUp() { StartRoutine(ExitFlow()); }

void VrModeController::ViewerRefused() {
  if (!session || session->Device() != DeviceT::Cardboard) return;
  // Not through SwitchDevice: there is no viewer to stop.
  session->SetDeviceMode(DeviceT::SmartPhone);
  Manager_Flow_Base::DeviceHasSwitched();
  StartRoutine(TellViewerRefused());
}

// Once the scene's flow has opened its first page, which would hide a notice
// opened while the scene still starts.
eng::Routine VrModeController::TellViewerRefused() {
  co_await eng::Until([this] {
    const Manager_Flow_Base* flow = sceneFlow.get();
    return flow && flow->currentPage() != PageT::none;
  });
  co_await eng::EndOfFrame();
  Manager_Flow_Base* flow = sceneFlow.get();
  if (!flow) co_return;
  std::function<void()> onOk;
  if (ExperienceFlow* run = Experience()) onOk = run->WaitForViewerNotice();
  flow->OpenOneButtonPopUp(kNoViewerTitle, kNoViewerDescription, "", std::move(onOk), PageT::none, true,
                           ImageName::none);
}

namespace {

// The page the flow has open, as registered.
IPage* CurrentPage(const Manager_Flow_Base& flow) { return Manager_Flow_Base::PageI(flow.currentPage()); }

}  // namespace

eng::Routine VrModeController::ExitFlow() {
  ExperienceFlow* flow = Experience();
  // Outside the experience, and on the end page of a finished run, nothing
  // is paused or lost: the viewer is left for the phone, on the page that was
  // open (the end page keeps the rating and its two ways on).
  if (!flow || flow->currentPage() == PageT::EndGame) {
    if (session) session->SwitchDevice(DeviceT::SmartPhone);
    co_return;
  }
  if (session) session->SetDeviceMode(DeviceT::SmartPhone);
  Manager_Flow_Base::SwitchCanvasRoot(flow->CanvasRoots, true);
  if (IPage* page = CurrentPage(*flow)) page->Hide();
  ExperienceFlow::PauseFlow();
  ExitVR();
  co_await eng::Seconds(kExitPopUpDelay);
  flow = Experience();
  if (!flow) co_return;  // the scene changed meanwhile
  eng::Ref<VrModeController> self(this);
  flow->OpenDoubleButtonPopUp(
      "P_POPUP_EXITVIDEO_TITLE", "P_POPUP_EXITVIDEO_DESCRIPTION",
      [self] {
        if (self && self->session) self->session->LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone);
      },
      [self] {
        if (self) self->StayInViewer();
      },
      flow->currentPage(), "");
}

void VrModeController::StayInViewer() {
  ExperienceFlow::playFlow();
  EnterVR();
  if (session) session->SetDeviceMode(DeviceT::Cardboard);
  ExperienceFlow* flow = Experience();
  if (!flow) return;
  Manager_Flow_Base::SwitchCanvasRoot(flow->CanvasRoots, false);
  if (IPage* page = CurrentPage(*flow)) page->Show();
}

}  // namespace aed
