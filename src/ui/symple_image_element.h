#pragma once
#include "ui/symple_element.h"

namespace aed {

// A picture a pop-up can show beside its text, found by its name.
class SympleImageElement : public SympleElement {
 public:
  using SympleElement::SympleElement;

  ImageName imageName = ImageName::none;
  elementType type = elementType::both;

  // Side flags from `type` (scene tooling; the running system never calls it).
  void SetDoubleOBjectinspector() { SetSidesByType(type); }
};

}  // namespace aed
