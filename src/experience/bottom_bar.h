#pragma once
#include <vector>

#include "flow/component_base.h"
#include "flow/interfaces.h"
#include "ui/element.h"
#include "ui/simple_text_element.h"

namespace aed {

// The bar of application-wide buttons on both canvases. Each page names, in
// its selector list, which of them the bar shows while it is current.
class BottomBar : public Component, public IComponent {
 public:
  std::vector<Element> elements;
  // The buttons' captions; they follow language switches.
  std::vector<SimpleTextElement> captions;

  // IInteractive
  void Init() override;
  void Activate() override;
  void Deactivate() override;
  // Not supported: raise NotImplementedError.
  void SwitchMode() override;
  eng::Object* GetObject() override;

  // IComponent
  ComponentT ComponentName() override { return componentName; }
  void ActivateWithComponentElement(const std::vector<element>& elements) override;
  bool ThereAreValidElements(const std::vector<element>& elements) override;

  // The shared press action of a button kind, made on first use; null for a
  // kind that has none.
  static const Action* SharedAction(element kind);

 private:
  void Bind(Element& button);
};

}  // namespace aed
