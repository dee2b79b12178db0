#include "records/previous_best.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/routine.h"
#include "experience/experience_flow.h"
#include "records/activity_iri.h"
#include "records/record_files.h"

namespace aed {
namespace {

constexpr const char* kCompleted = "http://adlnet.gov/expapi/verbs/completed";
// Beyond any training's count of questions; keeps a hand-edited count in range of the casts.
constexpr double kMostQuestions = 1e6;
constexpr size_t kChunkBytes = 64 << 10;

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

bool IsEarlierRunOf(const eng::Json& statement, const BestQuery& query) {
  const eng::Json* verb = statement.Get({"verb", "id"});
  const eng::Json* object = statement.Get({"object", "id"});
  if (!verb || verb->AsString() != kCompleted || !object || object->AsString().rfind(query.prefix, 0) != 0)
    return false;
  // Another trainee's run on this machine is not this trainee's best.
  const eng::Json* who = statement.Find("actor");
  if (!who || !(*who == query.actor)) return false;
  const eng::Json* registration = statement.Get({"context", "registration"});
  return query.excludeRegistration.empty() || !registration ||
         registration->AsString() != query.excludeRegistration;
}

// The statement's score when it is one of the query's runs.
std::optional<int> ScoreOf(const eng::Json& statement, const BestQuery& query) {
  if (!statement.IsObject() || !IsEarlierRunOf(statement, query)) return std::nullopt;
  return Percent(statement);
}

void KeepBest(std::optional<int>& best, std::optional<int> score) {
  if (score) best = std::max(best.value_or(*score), *score);
}

std::optional<int> Clamped(std::optional<int> best) {
  if (!best) return std::nullopt;
  return std::clamp(*best, 0, 100);
}

}  // namespace

std::optional<int> BestEarlierScore(const std::vector<eng::Json>& history, const std::string& prefix,
                                    const eng::Json& actor, const std::string& excludeRegistration) {
  const BestQuery query{prefix, actor, excludeRegistration};
  std::optional<int> best;
  for (const eng::Json& statement : history) KeepBest(best, ScoreOf(statement, query));
  return Clamped(best);
}

BestScoreScan::BestScoreScan(const std::string& historyPath, BestQuery query)
    : query_(std::move(query)), file_(std::fopen(historyPath.c_str(), "rb")), chunk_(kChunkBytes) {
  // No history yet is no best; one that cannot be read is none either.
  if (!file_) done_ = true;
}

BestScoreScan::~BestScoreScan() {
  if (file_) std::fclose(file_);
}

bool BestScoreScan::Step(size_t bytes) {
  for (size_t read = 0; !done_ && read < bytes;) {
    const size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
    read += got;
    std::string_view rest(chunk_.data(), got);
    for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
      if (!overlong_ && line_.size() + end <= kLongestLine) {
        if (line_.empty()) {
          Take(rest.substr(0, end));  // the whole line in this chunk: no copy
        } else {
          line_.append(rest.data(), end);
          Take(line_);
        }
      }
      line_.clear();
      overlong_ = false;
    }
    if (!overlong_ && line_.size() + rest.size() <= kLongestLine) {
      line_.append(rest);
    } else {
      overlong_ = true;
      line_.clear();
    }
    if (got < chunk_.size()) {
      failed_ = std::ferror(file_) != 0;
      if (!failed_ && !overlong_ && !line_.empty()) Take(line_);  // a last line without its newline
      done_ = true;
    }
  }
  return done_;
}

// Only a line that names the completed verb is parsed: the rest of a
// history (each question's answer, the other verbs) is looked at, not read.
void BestScoreScan::Take(std::string_view line) {
  if (line.find("completed") == std::string_view::npos) return;
  const std::optional<eng::Json> statement = eng::ParseJson(line);
  if (statement) KeepBest(best_, ScoreOf(*statement, query_));
}

std::optional<int> BestScoreScan::Best() const {
  if (!done_ || failed_) return std::nullopt;
  return Clamped(best_);
}

BestQuery PreviousBestQuery(const std::string& activityBase, ScenarioT scenario, DaeT dae, eng::Json actor,
                            std::string excludeRegistration) {
  return {ScenarioModelPrefix(activityBase, ToString(scenario), ToString(dae)), std::move(actor),
          std::move(excludeRegistration)};
}

std::optional<int> PreviousBest(const std::string& dataDir, const std::string& activityBase, ScenarioT scenario,
                                DaeT dae, const eng::Json& actor, const std::string& excludeRegistration) {
  BestScoreScan scan(HistoryPath(dataDir), PreviousBestQuery(activityBase, scenario, dae, actor, excludeRegistration));
  while (!scan.Step(kChunkBytes * 16)) {
  }
  return scan.Best();
}

namespace {

eng::Routine ReadOverFrames(std::string path, BestQuery query, std::function<void(std::optional<int>)> answer,
                            double sliceSeconds, size_t sliceBytes) {
  using Clock = std::chrono::steady_clock;
  BestScoreScan scan(path, std::move(query));
  const auto slice = std::chrono::duration<double>(sliceSeconds);
  for (;;) {
    const Clock::time_point start = Clock::now();
    for (size_t read = 0; !scan.Done() && read < sliceBytes && Clock::now() - start < slice; read += kChunkBytes)
      scan.Step(kChunkBytes);
    if (scan.Done()) break;
    co_await eng::NextFrame();
  }
  answer(scan.Best());
}

}  // namespace

void PreviousBestReader::Ask(const std::string& dataDir, BestQuery query,
                             std::function<void(std::optional<int>)> answer) {
  StopAllRoutines();
  StartRoutine(ReadOverFrames(HistoryPath(dataDir), std::move(query), std::move(answer), sliceSeconds, sliceBytes));
}

}  // namespace aed
