/*
 * Checks how the best score of a trainee's earlier runs is picked from the training history. Done
 * describes one past run in a few fields, and Statement turns it into the JSON the history would
 * hold, using the program's own CompletedStatement. The table of cases feeds such statements
 * straight to BestEarlierScore, which leaves out runs by trainee, registration, verb and activity
 * before it takes the highest percentage. The PreviousBest tests go through a history file in a
 * data folder instead, so they also cover reading it. No score is std::nullopt, which is kept
 * apart from a score of 0.
 */
#include "records/previous_best.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "experience/manager_flow_2.h"
#include "records/activity_iri.h"
#include "records/statements.h"
#include "support/temp_dir.h"

namespace aed {
namespace {

constexpr const char* kBase = "http://aed360.example/activities";
// The prefix stops before the language, so runs of the same training in any language fall under
// it.
const std::string kZollPrefix = ScenarioModelPrefix(kBase, "ExtraOspedaliero", "Zoll");

// Trainees made here share the home page and differ in the account name alone, so it is the name
// that must tell them apart.
eng::Json Trainee(const std::string& name) {
  eng::Json account = eng::Json::Object();
  account.Set("homePage", "http://aed360.example");
  account.Set("name", name);
  eng::Json actor = eng::Json::Object();
  actor.Set("objectType", "Agent");
  actor.Set("account", std::move(account));
  return actor;
}

// A finished run as the history keeps it.
struct Done {
  // The defaults describe a run that counts: the same training, the trainee asked for, completed,
  // under another registration. A case then changes only the field it is about.
  int right = 0, questions = 0;
  std::string scenario = "ExtraOspedaliero", model = "Zoll", language = "en";
  std::string registration = "earlier";
  std::string trainee = "me";
  std::string verb = "completed";
  // Another tool's statement: the score as scaled alone.
  std::optional<double> scaledOnly;
};

// The statement is first built as the program writes it and then altered where the run asks for
// it, so the plain cases follow any change to the real format.
eng::Json Statement(const Done& r) {
  RunRecord run{Trainee(r.trainee),
                r.registration,
                RunActivityIri(kBase, r.scenario, r.model, r.language),
                r.language,
                {"Emergenza", "Emergency"}};
  eng::Json s = CompletedStatement(run, {"00000000-0000-4000-8000-000000000000", "2026-12-24T02:30:00.000Z"},
                                   ScoreRecord{r.right, r.questions, false, 60});
  // Set returns the value just stored, so the second Set fills the new object inside s and not s
  // itself.
  if (r.verb != "completed") s.Set("verb", eng::Json::Object()).Set("id", VerbIri(r.verb));
  if (r.scaledOnly) {
    // The fresh result and score objects replace the ones built above, so raw and max are gone and
    // scaled is all that is left to go by.
    eng::Json& score = s.Set("result", eng::Json::Object()).Set("score", eng::Json::Object());
    score.Set("scaled", *r.scaledOnly);
  }
  return s;
}

struct BestCase {
  // Also becomes the name of the generated test, so it must be unique and hold letters and digits
  // only.
  const char* name;
  std::vector<Done> history;
  std::optional<int> best;
};

class BestEarlierScoreTest : public testing::TestWithParam<BestCase> {};

TEST_P(BestEarlierScoreTest, PicksTheBestEarlierRunOfTheTraining) {
  std::vector<eng::Json> history;
  for (const Done& r : GetParam().history) history.push_back(Statement(r));
  // "this-run" is the registration of the run in progress, whose own statement must not count as
  // an earlier result.
  EXPECT_EQ(BestEarlierScore(history, kZollPrefix, Trainee("me"), "this-run"), GetParam().best);
}

Done Of(int right, int questions) {
  Done r;
  r.right = right, r.questions = questions;
  return r;
}
// The counts stay at 0, so a score can come only from the scaled value.
Done Scaled(double scaled) {
  Done r;
  r.scaledOnly = scaled;
  return r;
}
// Takes the run by value and returns the changed copy. The lambdas passed in capture nothing,
// which is what lets them convert to a plain function pointer.
Done With(Done r, void (*change)(Done&)) {
  change(r);
  return r;
}
// What the end page showed for this count: the previous best is that number.
int AsTheEndPage(int right, int questions) { return int(RightAnswerShare(right, size_t(questions))); }

// Scores are whole percentages rounded down: of 1/2, 4/5 and 3/5 the best is 80, and 2/3 gives 66.
// Fractions in binary can fall just short: 0.29 * 100 in doubles is slightly under 29 and would be
// cut to 28. Those cases therefore take their expected value from RightAnswerShare, so both places
// must show the same number. 0 of 4 is a score of 0, while 0 of 0 is none. Where a run is left out
// it has the higher score, so counting it by mistake would change the result.
INSTANTIATE_TEST_SUITE_P(
    Histories, BestEarlierScoreTest,
    testing::Values(
        BestCase{"NoHistory", {}, std::nullopt}, BestCase{"TheBestOfSeveral", {Of(1, 2), Of(4, 5), Of(3, 5)}, 80},
        BestCase{"OtherModelAndScenarioLeftOut",
                 {Of(2, 5), With(Of(9, 10), [](Done& r) { r.model = "Philips"; }),
                  With(Of(1, 1), [](Done& r) { r.scenario = "Pediatrico"; }),
                  // A model whose name begins with the other's is another model.
                  With(Of(1, 1), [](Done& r) { r.model = "Zoll2"; })},
                 40},
        BestCase{"OtherLanguageCounts", {Of(2, 5), With(Of(7, 10), [](Done& r) { r.language = "it"; })}, 70},
        BestCase{"ThisRunLeftOut", {Of(2, 5), With(Of(1, 1), [](Done& r) { r.registration = "this-run"; })}, 40},
        BestCase{"OnlyThisRun", {With(Of(1, 1), [](Done& r) { r.registration = "this-run"; })}, std::nullopt},
        BestCase{"AnotherTraineesRunIsLeftOut", {Of(2, 5), With(Of(1, 1), [](Done& r) { r.trainee = "other"; })}, 40},
        BestCase{"OnlyCompletedCounts",
                 {Of(3, 10), With(Of(9, 10), [](Done& r) { r.verb = "passed"; }),
                  With(Of(9, 10), [](Done& r) { r.verb = "answered"; })},
                 30},
        BestCase{"ScaledAloneCounts", {Scaled(0.75), Of(1, 2)}, 75},
        BestCase{"NoQuestionsNoScore", {Of(0, 0)}, std::nullopt}, BestCase{"RoundedDownAsTheEndPage", {Of(2, 3)}, 66},
        BestCase{"ScaledAloneRoundedDown", {Scaled(2.0 / 3.0)}, 66},
        BestCase{"TwentyNineOfAHundred", {Of(29, 100)}, AsTheEndPage(29, 100)},
        BestCase{"FiftyThreeOfAHundred", {Of(53, 100)}, AsTheEndPage(53, 100)},
        BestCase{"FiftyNineOfAHundred", {Of(59, 100)}, AsTheEndPage(59, 100)},
        BestCase{"ANoughtIsAResult", {Of(0, 4)}, 0}),
    [](const testing::TestParamInfo<BestCase>& info) { return std::string(info.param.name); });

// Statements of another shape (hand-edited, other tools) are no results.
TEST(BestEarlierScore, IgnoresStatementsOfOtherShapes) {
  std::vector<eng::Json> history;
  for (const char* text : {"{}", "{\"verb\":\"completed\"}",
                           "{\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/completed\"},\"object\":{\"id\":3}}",
                           // No actor: nobody's run.
                           "{\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/completed\"},"
                           "\"object\":{\"id\":\"http://aed360.example/activities/ExtraOspedaliero/Zoll/en\"},"
                           "\"result\":{\"score\":{\"raw\":1,\"max\":1}}}"})
    history.push_back(*eng::ParseJson(text));
  // These statements are valid apart from the score, so the score alone must rule them out: a
  // string instead of a number, counts far beyond the range of an int, and a maximum of 0 that
  // cannot be divided by.
  for (const char* score : {"{\"scaled\":\"0.9\"}", "{\"raw\":1e300,\"max\":1e300}", "{\"raw\":1,\"max\":0}"}) {
    eng::Json s = Statement(Of(1, 1));
    s.Set("result", eng::Json::Object()).Set("score", *eng::ParseJson(score));
    history.push_back(std::move(s));
  }
  // One accepted statement would be enough to turn this into a number. The one without an actor,
  // for example, has 1 of 1.
  EXPECT_EQ(BestEarlierScore(history, kZollPrefix, Trainee("me"), "this-run"), std::nullopt);
}

TEST(PreviousBest, ReadsTheHistoryOfTheDataFolder) {
  testsupport::TempDir data("best");
  const eng::Json me = Trainee("me");
  // A data folder without a history has no previous best; this is the state before the first run.
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, me, "x"), std::nullopt);
  // The second run is for another model and has the higher score, so a mix-up would give 90 where
  // 60 is expected.
  Done physio = Of(9, 10);
  physio.model = "Physio";
  // The torn line in the middle must cost only itself: the Physio run after it is still found
  // below.
  data.Put("records/history.jsonl",
           eng::WriteJson(Statement(Of(3, 5))) + "\n{torn\n" + eng::WriteJson(Statement(physio)) + "\n");
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, me, "x"), 60);
  // A base address with a slash at its end must lead to the same activities as one without.
  EXPECT_EQ(PreviousBest(data.str(), kBase + std::string("/"), ScenarioT::ExtraOspedaliero, DaeT::Physio, me, "x"), 90);
}

// Putting a file below history.jsonl makes that path a folder, so opening it as a history fails
// even for a user with full rights. The caller gets the same answer as for an empty history.
TEST(PreviousBest, AHistoryThatCannotBeReadIsNone) {
  testsupport::TempDir data("best");
  data.Put("records/history.jsonl/inside", "");  // a folder where the file would be
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, Trainee("me"), "x"), std::nullopt);
}

}  // namespace
}  // namespace aed
