/*
 * Steps a language index and passes the result on to callbacks. Nothing is stored here: the caller
 * keeps the index from StepLanguage and hands it to ReportLanguage, which runs the value callbacks
 * before the label is refreshed.
 */
#include "ui/language_cycle.h"

namespace aed {

int StepLanguage(int currentValue, int signedStep, int maxValue) {
  // With maxValue 1, 1 + 1 gives 0 and 0 - 1 gives 1. A larger overshoot also lands on the end
  // itself; the excess is not carried over.
  const int v = currentValue + signedStep;
  if (v > maxValue) return 0;
  if (v < 0) return maxValue;
  return v;
}

void ReportLanguage(int value, const std::vector<ActionInt>& onClick, const std::vector<ActionLabel>& onRefresh,
                    const eng::Ref<eng::RichTextLabel>& label) {
  // Copies: a callback may bind further callbacks; they run from the next click.
  const std::vector<ActionInt> actions = onClick;
  for (const ActionInt& action : actions)
    if (action) action(value);
  RefreshLanguageLabel(onRefresh, label);
}

void RefreshLanguageLabel(const std::vector<ActionLabel>& onRefresh, const eng::Ref<eng::RichTextLabel>& label) {
  const std::vector<ActionLabel> refreshers = onRefresh;
  for (const ActionLabel& refresh : refreshers)
    if (eng::RichTextLabel* l = label.get(); l && refresh) refresh(*l);
}

}  // namespace aed
