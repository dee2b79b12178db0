#pragma once
#include <string>

#include "engine/json.h"
#include "records/records_config.h"

namespace eng {
class PreferencesStore;
}

namespace aed {

// The preferences' text key of this installation's trainee identifier.
inline constexpr const char* kLearnerIdKey = "RecordsLearnerId";

// This installation's trainee identifier: made (a random UUID) and stored on
// first need, the same ever after while the preferences keep it.
std::string LearnerId(eng::PreferencesStore& prefs);

// The statements' actor: the configured mailbox, or else an account of the
// configured home page named by the installation's identifier.
eng::Json LearnerActor(const RecordsConfig& config, eng::PreferencesStore& prefs);

}  // namespace aed
