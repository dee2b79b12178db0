#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"
#include "flow/flow_types.h"
#include "flow/interfaces.h"
#include "flow/wiring.h"
#include "ui/double_object.h"
#include "ui/element_types.h"

namespace aed {

// Which bar component a page wants, with which of its buttons.
struct ComponentSelector {
  ComponentT componentName = ComponentT::none;
  std::vector<element> activeElements;
};

// Base of every page. Concrete pages derive from it and implement IInteractive.
class Page : public eng::Component, public IPage {
 public:
  bool isFadable = false;
  bool isTopBar = true;
  bool isBottomBar = true;
  PageT pageName = PageT::none;
  PageT onBackOpenPage = PageT::none;
  DoubleObject roots;
  bool haveBackground_MO = true;
  bool haveBackground_VR = true;
  std::vector<ComponentSelector> activeComponents;
  // What the scene builder hands the page.
  Wiring wiring;

  // Creation step: logs and initialises the concrete page.
  void Awake() override;

  PageT PageName() override { return pageName; }
  PageT BackPage() override { return onBackOpenPage; }
  void SetbackPage(PageT newBackPage) override { onBackOpenPage = newBackPage; }
  void Show() override;
  void Hide() override;

 protected:
  void DeactivatePage();
  void TurnBack();
  std::vector<eng::UiGroup*> MyUiGroups();
  void RegisterPage() {}
};

}  // namespace aed
