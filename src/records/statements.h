#pragma once
#include <string>

#include "engine/json.h"

namespace aed {

// A text in the two languages of the catalogues.
struct LanguageTexts {
  std::string it;
  std::string en;
};

// What every statement of one run shares.
struct RunRecord {
  eng::Json actor;
  std::string registration;  // the run's UUID
  std::string activityIri;   // RunActivityIri of the run
  std::string language;      // "it" or "en"
  LanguageTexts name;        // the training's name: scenario and AED model
};

// What makes one statement unique: its id and when it was made.
struct StatementStamp {
  std::string id;
  std::string timestamp;
};

// One question as the trainee saw it.
struct QuestionRecord {
  int number = 1;  // from 1, in bookmark order
  LanguageTexts question;
  LanguageTexts answer1;
  LanguageTexts answer2;
  int correctAnswer = 1;  // 1 or 2; anything else has no right choice
};

// The answer to a question: 1 or 2, or 0 when the time ran out.
struct AnswerRecord {
  int response = 0;
  bool success = false;
  double seconds = 0;  // from the question shown to the answer
};

// The outcome of a run that reached its end.
struct ScoreRecord {
  int right = 0;
  int questions = 0;
  bool success = false;  // the share of right answers reached the pass level
  double seconds = 0;    // from initialized to the end
};

eng::Json InitializedStatement(const RunRecord& run, const StatementStamp& stamp);
eng::Json AnsweredStatement(const RunRecord& run, const StatementStamp& stamp, const QuestionRecord& question,
                            const AnswerRecord& answer);
eng::Json CompletedStatement(const RunRecord& run, const StatementStamp& stamp, const ScoreRecord& score);
// "passed" or "failed" by the score's success, with the same result as completed.
eng::Json OutcomeStatement(const RunRecord& run, const StatementStamp& stamp, const ScoreRecord& score);
// The run left before its end, `seconds` after initialized.
eng::Json TerminatedStatement(const RunRecord& run, const StatementStamp& stamp, double seconds);

// The verb's IRI: http://adlnet.gov/expapi/verbs/<name>.
std::string VerbIri(const std::string& name);

}  // namespace aed
