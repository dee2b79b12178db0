/*
 * Builds the xAPI statements of a training run as JSON values, working from the records it is
 * given and leaving ids, times and storage to the caller. A public builder picks the verb, the
 * object and the result, and Statement puts the stamp, actor and context around them. Inner
 * objects are built first and then moved into their parent. A null JSON value passed as a
 * definition or a result means that the member is left out.
 */
#include "records/statements.h"

#include "records/activity_iri.h"
#include "records/iso_duration.h"

namespace aed {
namespace {

constexpr const char* kSimulation = "http://adlnet.gov/expapi/activities/simulation";
constexpr const char* kInteraction = "http://adlnet.gov/expapi/activities/cmi.interaction";

// Wraps one value, because xAPI wants a list for the parent activities and the correct responses
// even when there is just one.
eng::Json ArrayOf(eng::Json item) {
  eng::Json array = eng::Json::Array();
  array.Push(std::move(item));
  return array;
}

// A language map with both texts, whatever language the run itself is in; that one goes into the
// context.
eng::Json Map(const LanguageTexts& texts) {
  eng::Json map = eng::Json::Object();
  map.Set("it", texts.it);
  map.Set("en", texts.en);
  return map;
}

eng::Json Verb(const std::string& name) {
  eng::Json display = eng::Json::Object();
  display.Set("en-US", name);
  eng::Json verb = eng::Json::Object();
  verb.Set("id", VerbIri(name));
  verb.Set("display", std::move(display));
  return verb;
}

// With a null definition the activity is a bare reference by id, which is how Context names the
// parent.
eng::Json Activity(const std::string& id, eng::Json definition) {
  eng::Json activity = eng::Json::Object();
  activity.Set("objectType", "Activity");
  activity.Set("id", id);
  if (!definition.IsNull()) activity.Set("definition", std::move(definition));
  return activity;
}

// The initialized, completed, passed or failed, and terminated statements share this object, so
// they all speak of the same activity id.
eng::Json RunActivity(const RunRecord& run) {
  eng::Json definition = eng::Json::Object();
  definition.Set("type", kSimulation);
  definition.Set("name", Map(run.name));
  return Activity(run.activityIri, std::move(definition));
}

eng::Json Choice(const char* id, const LanguageTexts& text) {
  eng::Json choice = eng::Json::Object();
  choice.Set("id", id);
  choice.Set("description", Map(text));
  return choice;
}

// The question's id is derived from the run's activity IRI and its number, so the number must stay
// the same for the same question.
eng::Json QuestionActivity(const RunRecord& run, const QuestionRecord& q) {
  eng::Json definition = eng::Json::Object();
  definition.Set("type", kInteraction);
  definition.Set("description", Map(q.question));
  definition.Set("interactionType", "choice");
  // The pattern names a choice by its id, so it must match the "1" and "2" given to the choices
  // below. With a correctAnswer of 0 or 3 the member is absent rather than pointing at a choice
  // that does not exist.
  if (q.correctAnswer == 1 || q.correctAnswer == 2)
    definition.Set("correctResponsesPattern", ArrayOf(std::to_string(q.correctAnswer)));
  eng::Json choices = eng::Json::Array();
  choices.Push(Choice("1", q.answer1));
  choices.Push(Choice("2", q.answer2));
  definition.Set("choices", std::move(choices));
  return Activity(QuestionActivityIri(run.activityIri, q.number), std::move(definition));
}

// The registration ties the statements of one run together. The parent is asked for by answered
// statements, whose object is the question and would otherwise not name the training it belongs
// to.
eng::Json Context(const RunRecord& run, bool withParent) {
  eng::Json context = eng::Json::Object();
  context.Set("registration", run.registration);
  context.Set("platform", "aed360");
  context.Set("language", run.language);
  if (withParent) {
    eng::Json activities = eng::Json::Object();
    activities.Set("parent", ArrayOf(Activity(run.activityIri, eng::Json())));
    context.Set("contextActivities", std::move(activities));
  }
  return context;
}

eng::Json Statement(const RunRecord& run, const StatementStamp& stamp, const std::string& verb, eng::Json object,
                    eng::Json result, bool withParent) {
  eng::Json s = eng::Json::Object();
  s.Set("id", stamp.id);
  s.Set("timestamp", stamp.timestamp);
  s.Set("actor", run.actor);
  s.Set("verb", Verb(verb));
  s.Set("object", std::move(object));
  // A null result leaves the member out, as for an initialized statement, which has nothing to
  // report yet.
  if (!result.IsNull()) s.Set("result", std::move(result));
  s.Set("context", Context(run, withParent));
  return s;
}

// With 3 right of 4 the score is raw 3, min 0, max 4, scaled 0.75; with no questions it is raw
// alone, which also avoids a division by zero.
eng::Json EndResult(const ScoreRecord& score) {
  eng::Json points = eng::Json::Object();
  points.Set("raw", score.right);
  // A store refuses a range whose min is not below its max: without questions
  // the score is the bare count.
  if (score.questions > 0) {
    points.Set("min", 0);
    points.Set("max", score.questions);
    // Both counts are converted first, since an integer division would turn 3 of 4 into 0.
    points.Set("scaled", double(score.right) / double(score.questions));
  }
  eng::Json result = eng::Json::Object();
  result.Set("score", std::move(points));
  result.Set("success", score.success);
  // Completion says that the run reached its end, so it is true for a failed run too.
  result.Set("completion", true);
  result.Set("duration", IsoDuration(score.seconds));
  return result;
}

}  // namespace

std::string VerbIri(const std::string& name) { return "http://adlnet.gov/expapi/verbs/" + name; }

eng::Json InitializedStatement(const RunRecord& run, const StatementStamp& stamp) {
  return Statement(run, stamp, "initialized", RunActivity(run), eng::Json(), false);
}

eng::Json AnsweredStatement(const RunRecord& run, const StatementStamp& stamp, const QuestionRecord& question,
                            const AnswerRecord& answer) {
  eng::Json result = eng::Json::Object();
  result.Set("success", answer.success);
  // When the time ran out the response is 0, which is no choice id: the member is left out, while
  // success and duration still go in.
  if (answer.response == 1 || answer.response == 2) result.Set("response", std::to_string(answer.response));
  result.Set("duration", IsoDuration(answer.seconds));
  return Statement(run, stamp, "answered", QuestionActivity(run, question), std::move(result), true);
}

eng::Json CompletedStatement(const RunRecord& run, const StatementStamp& stamp, const ScoreRecord& score) {
  return Statement(run, stamp, "completed", RunActivity(run), EndResult(score), false);
}

// Sent beside the completed statement, so it needs a stamp of its own: two statements must not
// share an id.
eng::Json OutcomeStatement(const RunRecord& run, const StatementStamp& stamp, const ScoreRecord& score) {
  return Statement(run, stamp, score.success ? "passed" : "failed", RunActivity(run), EndResult(score), false);
}

// Carries no score, since the run was left before one was settled; completion is false and the
// duration covers the part that was played.
eng::Json TerminatedStatement(const RunRecord& run, const StatementStamp& stamp, double seconds) {
  eng::Json result = eng::Json::Object();
  result.Set("completion", false);
  result.Set("duration", IsoDuration(seconds));
  return Statement(run, stamp, "terminated", RunActivity(run), std::move(result), false);
}

}  // namespace aed
