#pragma once
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// Shows the dot everywhere but on the phone screen.
class DotEnablingBeahviour : public eng::Component {
 public:
  eng::Ref<eng::Object> dot_Objet;

  void Update() override;
};

}  // namespace aed
