#pragma once
#include "flow/manager_flow_base.h"

namespace aed {

// The menu scene's flow manager: it always starts on the scenario choice.
class MenuFlow : public Manager_Flow_Base {
 public:
  static eng::Ref<MenuFlow> i;

  void Singleton() override;
  void Start() override;

 private:
  eng::Routine FirstPage();
};

}  // namespace aed
