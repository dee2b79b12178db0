#pragma once
#include "ui/symple_element.h"

namespace aed {

// A bottom-bar element: which one it is, whether the bar shows it when a page
// asks for it, and the sides it is meant to have.
class Element : public SympleElement, public IElement {
 public:
  using SympleElement::SympleElement;
  using SympleElement::Init;

  element name = element::none;
  bool isActive = true;
  elementType type = elementType::both;

  element Name() override { return name; }
  void Init(Action callback) override { SympleElement::Init(std::move(callback)); }
  // Side flags from `type` (scene tooling; the running system never calls it).
  void SetDoubleOBjectinspector() { SetSidesByType(type); }
};

}  // namespace aed
