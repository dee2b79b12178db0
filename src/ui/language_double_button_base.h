#pragma once
#include <vector>

#include "base/session.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// What the phone's and the viewer's language selectors share: a LanguageT
// index that steps by stepOnCliK and wraps at both ends, the int callbacks
// told each new index and the refresh callbacks that rewrite the label.
class LanguageDoubleButtonBase : public eng::Component, public IUIElement_Int, public IUIElement_Label {
 public:
  // The run's session: the stored language the selector starts from.
  eng::Ref<Session> session;
  eng::Ref<eng::RichTextLabel> text;
  int currentValue = 0;
  int maxValue = 0;
  int stepOnCliK = 1;
  std::vector<ActionLabel> _onRefresh;
  std::vector<ActionInt> _onClickAction;

  // Adds the callback to those bound.
  void Initialize(ActionInt callback) override { _onClickAction.push_back(std::move(callback)); }
  // Starts at the current language, adds the refresh callback and runs every
  // refresh callback once; `value` is not used.
  void Initialize(ActionLabel callback, float value) override;

 protected:
  static constexpr int kLanguageCount = 2;  // LanguageT::it, LanguageT::en
  // One step right (+stepOnCliK) or left (-stepOnCliK): past the last
  // language comes the first, before the first the last.
  void Step(int signedStep);
  void RunRefresh();
  int CurrentLanguageIndex(int otherwise) const;
};

}  // namespace aed
