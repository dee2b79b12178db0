#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// Two labels, one per canvas, on a scene behaviour.
class DoubleText : public eng::Component {
 public:
  eng::Ref<eng::RichTextLabel> mobileElement;
  std::string ZZZZZZZZZZZZZZ;  // a note for scene authors; never read
  eng::Ref<eng::RichTextLabel> vrElement;
  std::string ZZZZZZZZZZZZZZzz;  // a second note; never read
  bool isMobile = true;
  bool isVr = true;

  eng::RichTextLabel* GetMobileElement() const { return isMobile ? mobileElement.get() : nullptr; }
  eng::RichTextLabel* GetVRElement() const { return isVr ? vrElement.get() : nullptr; }
  // The label of the current device mode, flags not consulted.
  eng::RichTextLabel* GetObjectByMode() const;
};

}  // namespace aed
