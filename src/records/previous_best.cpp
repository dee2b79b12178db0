#include "records/previous_best.h"

#include <algorithm>
#include <cmath>

#include "records/activity_iri.h"
#include "records/record_files.h"
#include "records/record_lines.h"

namespace aed {
namespace {

constexpr const char* kCompleted = "http://adlnet.gov/expapi/verbs/completed";

// The statement's score from 0 to 1, when it has one.
std::optional<double> Scaled(const eng::Json& statement) {
  const eng::Json* score = statement.Get({"result", "score"});
  if (!score) return std::nullopt;
  if (const eng::Json* scaled = score->Find("scaled"); scaled && scaled->IsNumber()) return scaled->AsNumber();
  const eng::Json* raw = score->Find("raw");
  const eng::Json* max = score->Find("max");
  if (raw && max && raw->IsNumber() && max->IsNumber() && max->AsNumber() > 0) return raw->AsNumber() / max->AsNumber();
  return std::nullopt;
}

bool IsEarlierRunOf(const eng::Json& statement, const std::string& prefix, const std::string& excludeRegistration) {
  const eng::Json* verb = statement.Get({"verb", "id"});
  const eng::Json* object = statement.Get({"object", "id"});
  if (!verb || verb->AsString() != kCompleted || !object || object->AsString().rfind(prefix, 0) != 0) return false;
  const eng::Json* registration = statement.Get({"context", "registration"});
  return excludeRegistration.empty() || !registration || registration->AsString() != excludeRegistration;
}

}  // namespace

std::optional<int> BestEarlierScore(const std::vector<eng::Json>& history, const std::string& prefix,
                                    const std::string& excludeRegistration) {
  std::optional<double> best;
  for (const eng::Json& statement : history) {
    if (!IsEarlierRunOf(statement, prefix, excludeRegistration)) continue;
    std::optional<double> scaled = Scaled(statement);
    if (scaled && std::isfinite(*scaled)) best = std::max(best.value_or(*scaled), *scaled);
  }
  if (!best) return std::nullopt;
  // A hair over the quotient so that 0.29 (29 of 100) is 29 %, not 28.
  return std::clamp(int(std::floor(*best * 100 + 1e-9)), 0, 100);
}

std::optional<int> PreviousBest(const std::string& dataDir, const std::string& activityBase, ScenarioT scenario,
                                DaeT dae, const std::string& excludeRegistration) {
  return BestEarlierScore(ReadRecords(HistoryPath(dataDir)),
                          ScenarioModelPrefix(activityBase, ToString(scenario), ToString(dae)), excludeRegistration);
}

}  // namespace aed
