#pragma once
#include <vector>

#include "flow/page.h"
#include "ui/element_types.h"
#include "ui/simple_image_element.h"

namespace aed {

// What both pop-ups share: the page contract and optional pictures.
class Page_PopUpBase : public Page, public IInteractive {
 public:
  std::vector<SimpleImageElement> attachmentImages;

  void Init() override;
  void Activate() override;
  void Deactivate() override { DeactivatePage(); }
  void SwitchMode() override;
  eng::Object* GetObject() override { return &object(); }
  void ActivateAttachmentImage(ImageName name);

 protected:
  virtual void Init2();
  void HideAttachments();
};

}  // namespace aed
