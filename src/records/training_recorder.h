#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/session.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/json.h"
#include "engine/ref.h"
#include "records/record_keeper.h"
#include "records/records_config.h"
#include "records/statements.h"

namespace aed {

class ExperienceFlow;

// Keeps the training record of the experience scene's runs: one statement at
// each moment of the flow, queued at once in the outbox of the data folder
// and then added to its history. A run begins when the video first plays (each visit of the
// scene is a run of its own, with a new registration) and ends on the end page
// (completed and passed or failed) or, left before, when the scene goes
// (terminated).
class TrainingRecorder : public eng::Component {
 public:
  RecordsConfig config;
  eng::Ref<ExperienceFlow> flow;
  // The run's session: whose selection the record names.
  eng::Ref<Session> session;
  // Where statement ids and times come from; tests fix them.
  std::function<std::string()> newId;
  std::function<std::string()> now;

  // The run being recorded, once the video has played.
  const std::optional<RunRecord>& run() const { return run_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void BeginRun();
  void QuestionShown(int32_t index);
  void QuestionAnswered(int32_t index, int32_t response);
  void RunEnded(int32_t right, size_t questions);
  void Record(const eng::Json& statement);
  StatementStamp Stamp() const;
  void FlowPaused(bool paused);
  // The engine's clock without the time the flow stood paused: a duration is
  // the time the run (or the question) was on screen and running.
  double RunningTime() const;
  double Since(double start) const;

  RecordKeeper keeper_;
  std::optional<RunRecord> run_;
  bool ended_ = false;
  double startedAt_ = 0;
  double shownAt_ = 0;
  int32_t shownIndex_ = -1;
  int32_t answeredIndex_ = -1;
  double pausedSeconds_ = 0;
  std::optional<double> pausedAt_;
  eng::ListenerId startedId_ = 0, shownId_ = 0, answeredId_ = 0, endedId_ = 0, pausedId_ = 0;
};

}  // namespace aed
