#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/json.h"

namespace aed {

// The best score, in whole percent (rounded down as the end page rounds), of
// the completed runs in `history` whose activity starts with `prefix` (a
// ScenarioModelPrefix: the same training in any language), leaving out the
// run of `excludeRegistration` (the run now ending, whose own statement may
// already be there). A score is result.score.scaled, else raw over max.
// nullopt when no such run has a score.
std::optional<int> BestEarlierScore(const std::vector<eng::Json>& history, const std::string& prefix,
                                    const std::string& excludeRegistration);

// BestEarlierScore over the history of the data folder for this scenario and
// AED model.
std::optional<int> PreviousBest(const std::string& dataDir, const std::string& activityBase, ScenarioT scenario,
                                DaeT dae, const std::string& excludeRegistration);

}  // namespace aed
