#pragma once
#include "engine/component.h"
#include "flow/flow_types.h"
#include "ui/double_object.h"

namespace aed {

// Base of every bar component (aed::Component, not the engine's behaviour base).
// Concrete components derive from it and implement IComponent.
class Component : public eng::Component {
 public:
  DoubleObject roots;
  ComponentT componentName = ComponentT::none;

  // Creation step: initialises the concrete component.
  void Awake() override;
  // Before the first frame: registers with the live flow manager.
  void Start() override;

 protected:
  // Hides both roots; concrete components call it from their Deactivate.
  void Deactivate();
};

}  // namespace aed
