#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "flow/flow_types.h"
#include "flow/interfaces.h"
#include "ui/element_types.h"
#include "ui/interactive.h"

namespace aed {

struct ComponentSelector;

// What a part asks of its scene's flow: the open page, page switches, the
// pop-ups and the page's component bar. The flow manager implements it, so a
// part depends on these calls alone and a test can stand in for the flow.
class Navigation {
 public:
  virtual ~Navigation() = default;

  virtual PageT CurrentPageOpen() const = 0;
  virtual const std::vector<eng::Ref<IPage>>& Pages() const = 0;
  virtual IInteractive* SwitchPage(PageT pageToOpen, const std::function<void()>& callback = nullptr) = 0;
  virtual PageT GetLastPage() const = 0;

  // Pop-ups, with catalogue keys for their texts.
  virtual IInteractive* OpenOneButtonPopUp(const std::string& textTitleAddress,
                                           const std::string& textDescriptionAddress, const std::string& extraText,
                                           std::function<void()> onClickOk, PageT backPage, bool isError,
                                           ImageName imageAttachment) = 0;
  virtual IInteractive* OpenDoubleButtonPopUp(const std::string& textTitleAddress,
                                              const std::string& textDescriptionAddress,
                                              std::function<void()> onConfirmClick, std::function<void()> onDeny,
                                              PageT backPage, const std::string& extraText) = 0;

  virtual void SetComponent(const std::vector<ComponentSelector>& selectors) = 0;
  virtual void DeactivateComponent() = 0;
};

}  // namespace aed
