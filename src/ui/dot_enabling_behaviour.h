#pragma once
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// Shows the dot everywhere but on the phone screen.
class DotEnablingBehaviour : public eng::Component {
 public:
  eng::Ref<eng::Object> dotObject;

  void Update() override;
};

}  // namespace aed
