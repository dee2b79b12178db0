/*
 * Gives both pop-ups their registration, activation and optional picture, with Init2 as the step
 * where each adds its own button wiring.
 */
#include "flow/page_popup_base.h"

#include "base/not_implemented.h"
#include "engine/log.h"
#include "flow/manager_flow_base.h"

namespace aed {

void Page_PopUpBase::Init() {
  Manager_Flow_Base::Register(this);
  // Overrides call this base version first, so the pictures start hidden.
  Init2();
}

void Page_PopUpBase::Init2() { HideAttachments(); }

void Page_PopUpBase::HideAttachments() {
  for (auto& image : attachmentImages) image.Deactivate();
}

void Page_PopUpBase::Activate() {
  Show();
  DeactivatePage();
  Manager_Flow_Base::SwitchRoot(roots);
  if (Manager_Flow_Base* flow = Manager_Flow_Base::i.get()) flow->SetComponent(activeComponents);
}

void Page_PopUpBase::SwitchMode() { throw NotImplementedError("Page_PopUpBase::SwitchMode"); }

void Page_PopUpBase::ActivateAttachmentImage(ImageName name) {
  // Clearing first keeps an earlier pop-up's picture from staying; none or an unknown name leaves
  // no picture.
  HideAttachments();
  if (name == ImageName::none) return;
  for (auto& image : attachmentImages) {
    if (image.imageName == name) {
      image.Activate();
      return;
    }
  }
  eng::Log::Warn("ATTACHMENT IMAGE NOT FOUND!:name: " + ToString(name));
}

}  // namespace aed
