// Covers src/records/previous_best.cpp, src/records/activity_iri.cpp, src/records/statements.cpp.
#include "records/previous_best.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "experience/experience_flow.h"
#include "records/activity_iri.h"
#include "records/statements.h"
#include "support/temp_dir.h"

namespace aed {
namespace {

// Checks how the best earlier result of a training, in whole percent, is found in the history of
// statements. The same question is put to parsed statements, to a history file read at once, to a
// scan that takes the file in slices, and to a component that spreads the scan over frames. The
// histories are mostly built with the program's own statement code, so the tests follow the format
// it writes. A run counts when its activity, trainee, verb and score fit and its registration is
// not the excluded one.
constexpr const char* kBase = "http://aed360.example/activities";
// The language comes after the model in an activity id, so one prefix covers a training in all its
// languages.
const std::string kZollPrefix = ScenarioModelPrefix(kBase, "ExtraOspedaliero", "Zoll");

// Two calls with the same name give equal actors, which is what ties a statement to the trainee
// who asks. "me" is that trainee in most tests here.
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
  // The defaults describe a run that counts for "me" on the Zoll training, so a case changes just
  // the field it is about.
  int right = 0, questions = 0;
  std::string scenario = "ExtraOspedaliero", model = "Zoll", language = "en";
  std::string registration = "earlier";
  std::string trainee = "me";
  std::string verb = "completed";
  // Another tool's statement: the score as scaled alone.
  std::optional<double> scaledOnly;
};

eng::Json Statement(const Done& r) {
  RunRecord run{Trainee(r.trainee),
                r.registration,
                RunActivityIri(kBase, r.scenario, r.model, r.language),
                r.language,
                {"Emergenza", "Emergency"}};
  // The statements share one id, so a search that dropped repeated ids would fail the cases with
  // several runs.
  eng::Json s = CompletedStatement(run, {"00000000-0000-4000-8000-000000000000", "2026-12-24T02:30:00.000Z"},
                                   ScoreRecord{r.right, r.questions, false, 60});
  // Replaces the whole verb, since a completed statement is the starting point in every case.
  if (r.verb != "completed") s.Set("verb", eng::Json::Object()).Set("id", VerbIri(r.verb));
  if (r.scaledOnly) {
    // Setting a new result throws away the raw and max scores, so that scaled is the one thing
    // left to read.
    eng::Json& score = s.Set("result", eng::Json::Object()).Set("score", eng::Json::Object());
    score.Set("scaled", *r.scaledOnly);
  }
  return s;
}

// No value in best means that no result is found, which is not the same as a best of 0.
struct BestCase {
  const char* name;
  std::vector<Done> history;
  std::optional<int> best;
};

class BestEarlierScoreTest : public testing::TestWithParam<BestCase> {};

TEST_P(BestEarlierScoreTest, PicksTheBestEarlierRunOfTheTraining) {
  std::vector<eng::Json> history;
  for (const Done& r : GetParam().history) history.push_back(Statement(r));
  // "this-run" is the registration to leave out; the runs have "earlier" unless a case changes it.
  EXPECT_EQ(BestEarlierScore(history, kZollPrefix, Trainee("me"), "this-run"), GetParam().best);
}

Done Of(int right, int questions) {
  Done r;
  r.right = right, r.questions = questions;
  return r;
}
Done Scaled(double scaled) {
  Done r;
  r.scaledOnly = scaled;
  return r;
}
// Works on its own copy and returns it, so changes can be made inside a list of cases. The plain
// function pointer takes lambdas without captures.
Done With(Done r, void (*change)(Done&)) {
  change(r);
  return r;
}
// What the end page showed for this count: the previous best is that number.
int AsTheEndPage(int right, int questions) { return int(RightAnswerShare(right, size_t(questions))); }

// Shares are cut, not rounded: 2 of 3 is 66.67 and gives 66. Cutting must not lose a whole percent
// either: in doubles 0.29 * 100 comes out just below 29 and would become 28, so the counts out of
// a hundred take their expected value from the end page's own function. 0 of 0 gives no result,
// while 0 of 4 is a result of 0. The last argument turns each case's name into the test's name, so
// names must be unique and made of letters and digits.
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
  // All else in these statements fits, so the score alone must rule them out: a text in place of a
  // number, a raw score far beyond what an int holds, and a maximum of 0 that would be divided by.
  for (const char* score : {"{\"scaled\":\"0.9\"}", "{\"raw\":1e300,\"max\":1e300}", "{\"raw\":1,\"max\":0}"}) {
    eng::Json s = Statement(Of(1, 1));
    s.Set("result", eng::Json::Object()).Set("score", *eng::ParseJson(score));
    history.push_back(std::move(s));
  }
  EXPECT_EQ(BestEarlierScore(history, kZollPrefix, Trainee("me"), "this-run"), std::nullopt);
}

TEST(PreviousBest, ReadsTheHistoryOfTheDataFolder) {
  testsupport::TempDir data("best");
  const eng::Json me = Trainee("me");
  // The folder has no history yet; that is no result and not an error.
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, me, "x"), std::nullopt);
  Done physio = Of(9, 10);
  physio.model = "Physio";
  // A torn line sits between two good ones: the run after it must still be found, which the second
  // question below checks.
  data.Put("records/history.jsonl",
           eng::WriteJson(Statement(Of(3, 5))) + "\n{torn\n" + eng::WriteJson(Statement(physio)) + "\n");
  // 3 of 5 gives 60; the better 90 belongs to another model.
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, me, "x"), 60);
  // A base address ending in a slash must lead to the same activities as one without.
  EXPECT_EQ(PreviousBest(data.str(), kBase + std::string("/"), ScenarioT::ExtraOspedaliero, DaeT::Physio, me, "x"), 90);
}

TEST(PreviousBest, AHistoryThatCannotBeReadIsNone) {
  testsupport::TempDir data("best");
  data.Put("records/history.jsonl/inside", "");  // a folder where the file would be
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, Trainee("me"), "x"), std::nullopt);
}

// A history of many runs whose best is far down it, with what a file may
// hold besides statements: the answers between them, a torn line, a line
// too long to be a statement, and a last line without its newline. Read a
// slice at a time it finds the same best as the statements parsed whole.
TEST(PreviousBest, ALongHistoryReadInSlicesGivesTheBestOfItsStatements) {
  testsupport::TempDir data("best");
  std::string text;
  std::vector<eng::Json> statements;
  // Keeps file and list in step, so that the scan of the file can be held against the search
  // through the parsed statements.
  auto add = [&](const eng::Json& s) {
    text += eng::WriteJson(s) + "\n";
    statements.push_back(s);
  };
  for (int n = 0; n < 600; ++n) {
    Done earlier = Of(n % 7, 10);
    earlier.registration = "run-" + std::to_string(n);
    // The other runs reach at most 6 of 10, so 90 can come from run 555 alone, well past the
    // middle of the file.
    if (n == 555) earlier.right = 9;
    Done answered = earlier;
    answered.verb = "answered";
    add(Statement(answered));
    add(Statement(earlier));
  }
  text += "{torn\n" + std::string(BestScoreScan::kLongestLine + 10, 'x') + "\n";
  Done last = Of(10, 10);
  last.registration = "this-run";
  text += eng::WriteJson(Statement(last));  // the run now ending: left out
  data.Put("records/history.jsonl", text);
  // Makes sure that the file is long enough to need many steps when read in small slices.
  ASSERT_GT(text.size(), 1u << 20);

  const BestQuery query{kZollPrefix, Trainee("me"), "this-run"};
  // The list lacks the torn line, the overlong line and the last run; none of them may change the
  // best, so both ways must give 90.
  EXPECT_EQ(BestEarlierScore(statements, query.prefix, query.actor, query.excludeRegistration), 90);
  for (const size_t slice : {size_t(1), size_t(4096), size_t(1) << 30}) {
    SCOPED_TRACE(slice);
    BestScoreScan scan(data.At("records/history.jsonl"), query);
    // Starts at 1 because the step that returns true ends the loop without being counted.
    int steps = 1;
    while (!scan.Step(slice)) ++steps;
    EXPECT_EQ(scan.Best(), 90);
    // Checked for the slice of 1 byte alone. The bound is far below one step per byte, which
    // leaves a step free to read more than it was asked to.
    if (slice < 4096) {
      EXPECT_GT(steps, 16);
    }
  }
  // With another registration left out, the last run counts and gives 100. That shows the line
  // without a newline is really read, and that 90 above came from leaving it out.
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, Trainee("me"), "other"), 100);
}

// The end page asks and its frame goes on: a history longer than a slice is
// answered frames later; a short one on the asking frame; the reader gone
// first answers nothing.
TEST(PreviousBestReader, AnswersOverFramesWithoutHoldingOne) {
  testsupport::TempDir data("best");
  std::string text;
  for (int n = 0; n < 400; ++n) text += eng::WriteJson(Statement(Of(n % 5, 10))) + "\n";
  data.Put("records/history.jsonl", text);
  eng::Engine engine;
  eng::Object* holder = engine.CreateObject("Reader");
  PreviousBestReader* reader = holder->AddComponent<PreviousBestReader>();
  // 64 KiB, to make the file below take several slices.
  reader->sliceBytes = 64 << 10;
  engine.Tick(0.02);
  int answers = 0;
  std::optional<int> best;
  reader->Ask(data.str(), {kZollPrefix, Trainee("me"), ""}, [&](std::optional<int> b) {
    ++answers;
    best = b;
  });
  // The call must return before the answer is there, or the asking frame would have been held for
  // the whole file.
  EXPECT_EQ(answers, 0);
  int frames = 0;
  // The limit turns an answer that never comes into a failed check instead of an endless loop.
  while (answers == 0 && frames < 1000) {
    engine.Tick(0.02);
    ++frames;
  }
  EXPECT_EQ(answers, 1);
  // The runs have 0 to 4 right out of 10, so the best is 40.
  EXPECT_EQ(best, 40);
  // At most one slice a frame, less one because the first may be read on the asking frame: a file
  // of 200 KiB holds three whole slices and needs at least two frames.
  EXPECT_GE(frames, int(text.size() / reader->sliceBytes) - 1);

  // Asked again before the answer: only the last question is answered.
  int first = 0, second = 0;
  reader->Ask(data.str(), {kZollPrefix, Trainee("me"), ""}, [&](std::optional<int>) { ++first; });
  // The second question is about a trainee without runs, so its answer differs from the 40 still
  // in best and cannot be confused with the first one's.
  reader->Ask(data.str(), {kZollPrefix, Trainee("nobody"), ""}, [&](std::optional<int> b) {
    ++second;
    best = b;
  });
  // Many more frames than needed, to give a dropped question time to answer if it were still
  // alive.
  for (int i = 0; i < 100; ++i) engine.Tick(0.02);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(best, std::nullopt);

  data.Put("records/history.jsonl", eng::WriteJson(Statement(Of(3, 4))) + "\n");
  reader->Ask(data.str(), {kZollPrefix, Trainee("me"), ""}, [&](std::optional<int> b) { best = b; });
  // No tick in between: a file shorter than a slice is answered inside the call.
  EXPECT_EQ(best, 75);

  // The long history again, so that the reading is still under way when the holder is destroyed.
  // The reader goes with its holder and must not be used from then on.
  data.Put("records/history.jsonl", text);
  bool answered = false;
  reader->Ask(data.str(), {kZollPrefix, Trainee("me"), ""}, [&](std::optional<int>) { answered = true; });
  engine.Destroy(holder);
  for (int i = 0; i < 100; ++i) engine.Tick(0.02);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace aed
