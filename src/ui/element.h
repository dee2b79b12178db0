#pragma once
#include "ui/simple_element.h"

namespace aed {

// A bottom-bar element: which one it is, whether the bar shows it when a page
// asks for it, and the sides it is meant to have.
class Element : public SimpleElement, public IElement {
 public:
  using SimpleElement::SimpleElement;
  using SimpleElement::Init;

  element name = element::none;
  bool isActive = true;
  elementType type = elementType::both;

  element Name() override { return name; }
  void Init(Action callback) override { SimpleElement::Init(std::move(callback)); }
  // Side flags from `type` (scene tooling; the running system never calls it).
  void SetDoubleObjectInspector() { SetSidesByType(type); }
};

}  // namespace aed
