#include "ui/language_double_button_base.h"

#include <string>

#include "base/session.h"

namespace aed {

int LanguageDoubleButtonBase::CurrentLanguageIndex(int otherwise) const {
  return session ? static_cast<int>(session->StoredLanguage()) : otherwise;
}

void LanguageDoubleButtonBase::Initialize(ActionLabel callback, float) {
  currentValue = CurrentLanguageIndex(currentValue);
  _onRefresh.push_back(std::move(callback));
  RunRefresh();
}

void LanguageDoubleButtonBase::Step(int signedStep) {
  int v = currentValue + signedStep;
  if (v > maxValue) v = 0;
  if (v < 0) v = maxValue;
  currentValue = v;
  // Copies: a callback may bind further callbacks; they run from the next click.
  const std::vector<ActionInt> actions = _onClickAction;
  for (const ActionInt& action : actions)
    if (action) action(v);
  RunRefresh();
}

void LanguageDoubleButtonBase::RunRefresh() {
  const std::vector<ActionLabel> refreshers = _onRefresh;
  for (const ActionLabel& refresh : refreshers) {
    // A callback may switch the language and so reach a label of a scene
    // being left: look it up again each time.
    if (eng::RichTextLabel* label = text.get(); label && refresh) refresh(*label);
  }
}

}  // namespace aed
