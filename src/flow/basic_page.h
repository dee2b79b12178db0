#pragma once
#include "flow/page.h"

namespace aed {

// A page with no controls of its own, following the page contract: it hides
// and registers itself when created, and shows its roots on the current
// canvas with the bars it asks for.
class BasicPage : public Page, public IInteractive {
 public:
  void Init() override;
  void Activate() override;
  void Deactivate() override { DeactivatePage(); }
  void SwitchMode() override;
  eng::Object* GetObject() override { return &object(); }
};

}  // namespace aed
