#pragma once
#include "base/enums.h"
#include "engine/routine.h"
#include "flow/basic_page.h"
#include "ui/simple_element.h"
#include "ui/simple_text_element.h"

namespace aed {

// How the experience is watched: on the phone (touch and gyroscope look) or
// in the stereo viewer, which needs a gyroscope. The choice switches the
// device mode and loads the experience scene. Shown, hidden and refused mode
// switches as every plain page.
class Page_Device : public BasicPage {
 public:
  // Between switching the mode and loading the scene: the canvas change of
  // the switch is seen before the load.
  static constexpr double kLoadPauseSeconds = 0.2;

  SimpleTextElement title;
  SimpleTextElement btnMobile;
  SimpleTextElement btnVR;
  SimpleElement mobileBtn;
  SimpleElement vrBtn;

  void Init() override;

  void ChooseMobile();
  void ChooseVR();

 private:
  eng::Routine MobileChosen();
  eng::Routine VRChosen();
  eng::Routine SwitchAndLoad(DeviceT device);
};

}  // namespace aed
