#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/enums.h"
#include "engine/json.h"

namespace aed {

// The best score, in whole percent as the end page showed it, of `actor`'s
// completed runs in `history` whose activity starts with `prefix` (a
// ScenarioModelPrefix: the same training in any language), leaving out the
// run of `excludeRegistration`. A score is raw right answers of max, else
// result.score.scaled. nullopt when no such run has a score.
std::optional<int> BestEarlierScore(const std::vector<eng::Json>& history, const std::string& prefix,
                                    const eng::Json& actor, const std::string& excludeRegistration);

// BestEarlierScore over the history of the data folder for this scenario and
// AED model; none when the history cannot be read.
std::optional<int> PreviousBest(const std::string& dataDir, const std::string& activityBase, ScenarioT scenario,
                                DaeT dae, const eng::Json& actor, const std::string& excludeRegistration);

}  // namespace aed
