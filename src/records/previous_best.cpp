#include "records/previous_best.h"

#include <algorithm>
#include <cmath>

#include "experience/manager_flow_2.h"
#include "records/activity_iri.h"
#include "records/record_files.h"
#include "records/record_lines.h"

namespace aed {
namespace {

constexpr const char* kCompleted = "http://adlnet.gov/expapi/verbs/completed";
// Beyond any training's count of questions; keeps a hand-edited count in range of the casts.
constexpr double kMostQuestions = 1e6;

bool IsCount(const eng::Json* value) {
  return value && value->IsNumber() && std::isfinite(value->AsNumber()) &&
         std::fabs(value->AsNumber()) <= kMostQuestions;
}

// The statement's score in whole percent, when it has one. From the count of
// right answers the end page's own share, so the two never differ by a
// rounding; from scaled alone (another tool's statement) rounded down.
std::optional<int> Percent(const eng::Json& statement) {
  const eng::Json* score = statement.Get({"result", "score"});
  if (!score) return std::nullopt;
  const eng::Json* raw = score->Find("raw");
  const eng::Json* max = score->Find("max");
  if (IsCount(raw) && IsCount(max) && max->AsNumber() >= 1)
    return int(RightAnswerShare(int32_t(raw->AsNumber()), size_t(max->AsNumber())));
  const eng::Json* scaled = score->Find("scaled");
  if (scaled && scaled->IsNumber() && std::isfinite(scaled->AsNumber()))
    return int(std::floor(std::clamp(scaled->AsNumber(), -1.0, 1.0) * 100));
  return std::nullopt;
}

bool IsEarlierRunOf(const eng::Json& statement, const std::string& prefix, const eng::Json& actor,
                    const std::string& excludeRegistration) {
  const eng::Json* verb = statement.Get({"verb", "id"});
  const eng::Json* object = statement.Get({"object", "id"});
  if (!verb || verb->AsString() != kCompleted || !object || object->AsString().rfind(prefix, 0) != 0) return false;
  // Another trainee's run on this machine is not this trainee's best.
  const eng::Json* who = statement.Find("actor");
  if (!who || !(*who == actor)) return false;
  const eng::Json* registration = statement.Get({"context", "registration"});
  return excludeRegistration.empty() || !registration || registration->AsString() != excludeRegistration;
}

}  // namespace

std::optional<int> BestEarlierScore(const std::vector<eng::Json>& history, const std::string& prefix,
                                    const eng::Json& actor, const std::string& excludeRegistration) {
  std::optional<int> best;
  for (const eng::Json& statement : history) {
    if (!IsEarlierRunOf(statement, prefix, actor, excludeRegistration)) continue;
    if (std::optional<int> percent = Percent(statement)) best = std::max(best.value_or(*percent), *percent);
  }
  if (!best) return std::nullopt;
  return std::clamp(*best, 0, 100);
}

std::optional<int> PreviousBest(const std::string& dataDir, const std::string& activityBase, ScenarioT scenario,
                                DaeT dae, const eng::Json& actor, const std::string& excludeRegistration) {
  std::optional<std::vector<eng::Json>> history = ReadRecordsChecked(HistoryPath(dataDir));
  if (!history) return std::nullopt;
  return BestEarlierScore(*history, ScenarioModelPrefix(activityBase, ToString(scenario), ToString(dae)), actor,
                          excludeRegistration);
}

}  // namespace aed
