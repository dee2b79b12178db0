#pragma once
#include <vector>

#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/ui_actions.h"

namespace aed {

// The language selectors' value (a LanguageT index): a step past either end
// wraps to the other.
int StepLanguage(int currentValue, int signedStep, int maxValue);

// Reports a new index to every callback, then lets every refresh callback
// rewrite the label (looked up again each time: a callback that switches the
// language may unload the label's scene).
void ReportLanguage(int value, const std::vector<ActionInt>& onClick, const std::vector<ActionLabel>& onRefresh,
                    const eng::Ref<eng::RichTextLabel>& label);
void RefreshLanguageLabel(const std::vector<ActionLabel>& onRefresh, const eng::Ref<eng::RichTextLabel>& label);

}  // namespace aed
