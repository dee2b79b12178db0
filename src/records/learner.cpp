/*
 * Builds the actor that statements carry. LearnerId is reached only when no mailbox is configured,
 * so an installation with a mailbox gets no identifier from here.
 */
#include "records/learner.h"

#include "engine/prefs.h"
#include "records/uuid.h"

namespace aed {

std::string LearnerId(eng::PreferencesStore& prefs) {
  std::string id = prefs.GetString(kLearnerIdKey);
  if (id.empty()) {
    id = NewUuid();
    // Stored before it is returned, so the next call finds this one instead of making another.
    prefs.SetString(kLearnerIdKey, id);
  }
  return id;
}

eng::Json LearnerActor(const RecordsConfig& config, eng::PreferencesStore& prefs) {
  eng::Json actor = eng::Json::Object();
  actor.Set("objectType", "Agent");
  if (!config.learnerMbox.empty()) {
    actor.Set("mbox", config.learnerMbox);
    return actor;
  }
  eng::Json account = eng::Json::Object();
  account.Set("homePage", config.homePage);
  account.Set("name", LearnerId(prefs));
  actor.Set("account", std::move(account));
  return actor;
}

}  // namespace aed
