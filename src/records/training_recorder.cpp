/*
 * Turns the experience flow's events into statements and hands them to the keeper. The first video
 * start, or failing that the run's end, fills run_; answers, the end and an early teardown then
 * each combine run_ with a fresh stamp. run_ and ended_ gate the handlers, so nothing is recorded
 * before a run begins and no answer or second ending after it is over. Durations are differences
 * of RunningTime, which relies on FlowPaused seeing both the start and the end of a pause.
 */
#include "records/training_recorder.h"

#include <cctype>
#include <cmath>

#include "base/session.h"
#include "catalog/catalog_manager.h"
#include "engine/engine.h"
#include "experience/experience_flow.h"
#include "records/activity_iri.h"
#include "records/learner.h"
#include "records/utc_time.h"
#include "records/uuid.h"

namespace aed {
namespace {

LanguageTexts BothLanguages(const std::string& key) {
  return {CatalogManager::gs(key, "it"), CatalogManager::gs(key, "en")};
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "Out-of-hospital emergency, Zoll": the scenario and model as the menu names them.
LanguageTexts TrainingName(ScenarioT scenario, DaeT dae) {
  const LanguageTexts place = BothLanguages("P_SCENE_" + Upper(ToString(scenario)));
  const LanguageTexts model = BothLanguages("P_AED_" + Upper(ToString(dae)));
  return {place.it + ", " + model.it, place.en + ", " + model.en};
}

}  // namespace

void TrainingRecorder::Start() {
  // Sources set beforehand are kept. The defaults must be in place before the listeners are added,
  // since BeginRun calls both.
  if (!newId) newId = NewUuid;
  if (!now) now = UtcTimestampNow;
  ExperienceFlow* f = flow.get();
  if (!f) return;
  // The handlers hold a Ref and test it, so an event arriving once the component is gone does
  // nothing.
  eng::Ref<TrainingRecorder> self(this);
  startedId_ = f->videoStarted.AddListener([self] {
    if (self) self->BeginRun();
  });
  shownId_ = f->questionShown.AddListener([self](int32_t index) {
    if (self) self->QuestionShown(index);
  });
  answeredId_ = f->questionAnswered.AddListener([self](int32_t index, int32_t response) {
    if (self) self->QuestionAnswered(index, response);
  });
  endedId_ = f->runEnded.AddListener([self](int32_t right, size_t questions) {
    if (self) self->RunEnded(right, questions);
  });
  pausedId_ = f->pauseChanged.AddListener([self](bool paused) {
    if (self) self->FlowPaused(paused);
  });
}

void TrainingRecorder::OnDestroy() {
  // Left before the end page: to the menu, or the application closed.
  if (run_ && !ended_) Record(TerminatedStatement(*run_, Stamp(), Since(startedAt_)));
  if (ExperienceFlow* f = flow.get()) {
    f->videoStarted.RemoveListener(startedId_);
    f->questionShown.RemoveListener(shownId_);
    f->questionAnswered.RemoveListener(answeredId_);
    f->runEnded.RemoveListener(endedId_);
    f->pauseChanged.RemoveListener(pausedId_);
  }
}

void TrainingRecorder::BeginRun() {
  // A later video start keeps the first registration and start time, so the whole visit stays one
  // run.
  if (run_) return;
  const VideoFilter selection = session ? session->Selection() : VideoFilter{};
  const std::string language = ToString(selection.language);
  RunRecord run;
  run.actor = LearnerActor(config, engine().prefs());
  run.registration = newId();
  run.activityIri =
      RunActivityIri(config.activityBase, ToString(selection.scenario), ToString(selection.DAE), language);
  run.language = language;
  run.name = TrainingName(selection.scenario, selection.DAE);
  run_ = std::move(run);
  startedAt_ = RunningTime();
  Record(InitializedStatement(*run_, Stamp()));
}

void TrainingRecorder::QuestionShown(int32_t index) {
  shownIndex_ = index;
  shownAt_ = RunningTime();
}

void TrainingRecorder::QuestionAnswered(int32_t index, int32_t response) {
  ExperienceFlow* f = flow.get();
  // A repeat of the question answered last is dropped, so one answer gives one statement.
  if (!run_ || ended_ || !f || !f->videoData || index == answeredIndex_) return;
  const auto& bookmarks = f->videoData->getBookMarks();
  if (index < 0 || size_t(index) >= bookmarks.size()) return;
  answeredIndex_ = index;
  const Bookmark& b = bookmarks[size_t(index)];
  // The flow counts from 0 and the record from 1: index 2 becomes question 3.
  QuestionRecord question{index + 1, BothLanguages(b.Text), BothLanguages(b.Answer1), BothLanguages(b.Answer2),
                          b.Answer};
  // shownAt_ belongs to shownIndex_ alone; an answer to another question gets 0 seconds instead of
  // a wrong duration.
  AnswerRecord answer{response, response == b.Answer, index == shownIndex_ ? Since(shownAt_) : 0.0};
  Record(AnsweredStatement(*run_, Stamp(), question, answer));
}

void TrainingRecorder::RunEnded(int32_t right, size_t questions) {
  if (ended_) return;
  BeginRun();  // a video too short to be seen playing still began a run
  ended_ = true;
  // The share is rounded down before the comparison: 79.9 counts as 79 and misses a threshold of
  // 80.
  ScoreRecord score{right, int(questions), int(std::floor(RightAnswerShare(right, questions))) >= config.passThreshold,
                    Since(startedAt_)};
  Record(CompletedStatement(*run_, Stamp(), score));
  Record(OutcomeStatement(*run_, Stamp(), score));
}

void TrainingRecorder::Record(const eng::Json& statement) {
  const std::string& data = engine().persistentDataPath;
  if (data.empty()) return;  // no data folder (a bare engine): nowhere to keep it
  keeper_.Keep(data, statement);
}

StatementStamp TrainingRecorder::Stamp() const { return {newId(), now()}; }

void TrainingRecorder::FlowPaused(bool paused) {
  const double now = engine().time();
  if (paused) {
    // A second pause event in a row keeps the first start, so no paused time is lost.
    if (!pausedAt_) pausedAt_ = now;
    return;
  }
  if (pausedAt_) pausedSeconds_ += now - *pausedAt_;
  pausedAt_.reset();
}

double TrainingRecorder::RunningTime() const {
  const double now = engine().time();
  // A pause still open is subtracted too. At clock 50, with 5 seconds paused earlier and a pause
  // open since 42, the result is 50 - 5 - 8 = 37, and it stays 37 until the flow resumes.
  return now - pausedSeconds_ - (pausedAt_ ? now - *pausedAt_ : 0.0);
}

double TrainingRecorder::Since(double start) const { return RunningTime() - start; }

}  // namespace aed
