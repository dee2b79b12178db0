#include "pages/page_device.h"

#include "base/fixed_texts.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "flow/manager_flow_base.h"
#include "flow/page_action.h"

namespace aed {

void Page_Device::Init() {
  BasicPage::Init();
  mobileBtn.Init(PageAction(this, &Page_Device::ChooseMobile));
  vrBtn.Init(PageAction(this, &Page_Device::ChooseVR));
  for (SimpleTextElement* text : {&title, &btnMobile, &btnVR}) text->RegisterText(*this);
}

void Page_Device::ChooseMobile() { StartRoutine(MobileChosen()); }

void Page_Device::ChooseVR() { StartRoutine(VRChosen()); }

eng::Routine Page_Device::MobileChosen() { co_await SwitchAndLoad(DeviceT::SmartPhone); }

eng::Routine Page_Device::VRChosen() {
  if (engine().device().HasGyroscope()) {
    co_await SwitchAndLoad(DeviceT::Cardboard);
    co_return;
  }
  eng::Log::Warn("GIROSCOPIO NON TROVATO!force switch to mobile scene ");
  // The mode and the scene stay; the pop-up lies over this page, where the
  // phone can be chosen instead.
  if (Navigation* flow = wiring.navigation.get())
    flow->OpenOneButtonPopUp("P_POPUP_NOGYROSCOPE_TITLE", fixed::kNoGyroscopeDescriptionKey, "", nullptr, PageT::Device,
                             true, ImageName::none);
  co_await eng::NextFrame();
}

eng::Routine Page_Device::SwitchAndLoad(DeviceT device) {
  Session* session = wiring.session.get();
  if (session && wiring.Device() != device) session->SwitchDevice(device);
  eng::Log::Warn("Switched! device to>: " + ToString(device));
  co_await eng::Seconds(kLoadPauseSeconds);
  // The viewer refused meanwhile: its notice stays over this page, where the
  // phone can be chosen instead.
  if (wiring.Device() != device) co_return;
  if (Session* now = wiring.session.get()) now->LoadScene(SceneT::_2_MainScene, DeviceT::none);
}

}  // namespace aed
