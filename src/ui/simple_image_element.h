#pragma once
#include "ui/simple_element.h"

namespace aed {

// A picture a pop-up can show beside its text, found by its name.
class SimpleImageElement : public SimpleElement {
 public:
  using SimpleElement::SimpleElement;

  ImageName imageName = ImageName::none;
  elementType type = elementType::both;

  // Side flags from `type` (scene tooling; the running system never calls it).
  void SetDoubleObjectInspector() { SetSidesByType(type); }
};

}  // namespace aed
