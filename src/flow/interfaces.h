/*
 * Lets the flow manager handle pages and bars without knowing their concrete types.
 */
#pragma once
#include <vector>

#include "flow/flow_types.h"
#include "ui/element_types.h"
#include "ui/interactive.h"

namespace aed {

// This is not an IInteractive: a page must implement both, since the manager cross-casts to
// activate it.
class IPage {
 public:
  virtual ~IPage() = default;
  virtual PageT PageName() = 0;
  virtual PageT BackPage() = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void SetbackPage(PageT newBackPage) = 0;
};

class IComponent : public IInteractive {
 public:
  virtual ComponentT ComponentName() = 0;
  virtual void ActivateWithComponentElement(const std::vector<element>& elements) = 0;
  virtual bool ThereAreValidElements(const std::vector<element>& elements) = 0;
};

}  // namespace aed
