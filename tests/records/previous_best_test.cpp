#include "records/previous_best.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "records/activity_iri.h"
#include "support/temp_dir.h"

namespace aed {
namespace {

constexpr const char* kBase = "http://aed360.example/activities";
const std::string kZollPrefix = ScenarioModelPrefix(kBase, "ExtraOspedaliero", "Zoll");

// A statement of a finished run as the history keeps it.
struct Done {
  std::string verb = "completed";
  std::string scenarioModel = "ExtraOspedaliero/Zoll";
  std::string language = "en";
  std::string registration = "earlier";
  std::optional<double> scaled;
  std::optional<int> raw, max;
};

eng::Json Statement(const Done& r) {
  eng::Json s = eng::Json::Object();
  s.Set("verb", eng::Json::Object()).Set("id", "http://adlnet.gov/expapi/verbs/" + r.verb);
  s.Set("object", eng::Json::Object()).Set("id", std::string(kBase) + "/" + r.scenarioModel + "/" + r.language);
  eng::Json& score = s.Set("result", eng::Json::Object()).Set("score", eng::Json::Object());
  if (r.raw) score.Set("raw", *r.raw);
  if (r.max) score.Set("max", *r.max);
  if (r.scaled) score.Set("scaled", *r.scaled);
  s.Set("context", eng::Json::Object()).Set("registration", r.registration);
  return s;
}

struct BestCase {
  const char* name;
  std::vector<Done> history;
  std::optional<int> best;
};

class BestEarlierScoreTest : public testing::TestWithParam<BestCase> {};

TEST_P(BestEarlierScoreTest, PicksTheBestEarlierRunOfTheTraining) {
  std::vector<eng::Json> history;
  for (const Done& r : GetParam().history) history.push_back(Statement(r));
  EXPECT_EQ(BestEarlierScore(history, kZollPrefix, "this-run"), GetParam().best);
}

Done Scaled(double scaled) {
  Done r;
  r.scaled = scaled;
  return r;
}
Done With(Done r, void (*change)(Done&)) {
  change(r);
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Histories, BestEarlierScoreTest,
    testing::Values(
        BestCase{"NoHistory", {}, std::nullopt},
        BestCase{"TheBestOfSeveral", {Scaled(0.5), Scaled(0.8), Scaled(0.6)}, 80},
        BestCase{"OtherModelAndScenarioLeftOut",
                 {Scaled(0.4), With(Scaled(0.9), [](Done& r) { r.scenarioModel = "ExtraOspedaliero/Philips"; }),
                  With(Scaled(1.0), [](Done& r) { r.scenarioModel = "Pediatrico/Zoll"; }),
                  // A model whose name begins with the other's is another model.
                  With(Scaled(1.0), [](Done& r) { r.scenarioModel = "ExtraOspedaliero/Zoll2"; })},
                 40},
        BestCase{"OtherLanguageCounts", {Scaled(0.4), With(Scaled(0.7), [](Done& r) { r.language = "it"; })}, 70},
        BestCase{"ThisRunLeftOut", {Scaled(0.4), With(Scaled(1.0), [](Done& r) { r.registration = "this-run"; })}, 40},
        BestCase{"OnlyThisRun", {With(Scaled(1.0), [](Done& r) { r.registration = "this-run"; })}, std::nullopt},
        BestCase{"OnlyCompletedCounts",
                 {Scaled(0.3), With(Scaled(0.9), [](Done& r) { r.verb = "passed"; }),
                  With(Scaled(0.9), [](Done& r) { r.verb = "answered"; })},
                 30},
        BestCase{"RawOverMaxWithoutScaled", {With(Done{}, [](Done& r) { r.raw = 3, r.max = 4; }), Scaled(0.5)}, 75},
        BestCase{"NoScoreNoBest", {With(Done{}, [](Done& r) { r.raw = 3; }), Done{}}, std::nullopt},
        BestCase{"RoundedDownAsTheEndPage", {Scaled(2.0 / 3.0)}, 66},
        BestCase{"AQuotientJustUnderAWholePercent", {With(Done{}, [](Done& r) { r.raw = 29, r.max = 100; })}, 29},
        BestCase{"ANoughtIsAResult", {Scaled(0)}, 0}),
    [](const testing::TestParamInfo<BestCase>& info) { return std::string(info.param.name); });

// Statements of another shape (hand-edited, other tools) are no results.
TEST(BestEarlierScore, IgnoresStatementsOfOtherShapes) {
  std::vector<eng::Json> history;
  for (const char* text : {"{}", "{\"verb\":\"completed\"}",
                           "{\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/completed\"},\"object\":{\"id\":3}}",
                           "{\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/completed\"},"
                           "\"object\":{\"id\":\"http://aed360.example/activities/ExtraOspedaliero/Zoll/en\"},"
                           "\"result\":{\"score\":{\"scaled\":\"0.9\"}}}"})
    history.push_back(*eng::ParseJson(text));
  EXPECT_EQ(BestEarlierScore(history, kZollPrefix, "this-run"), std::nullopt);
}

TEST(PreviousBest, ReadsTheHistoryOfTheDataFolder) {
  testsupport::TempDir data("best");
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, "x"), std::nullopt);
  Done physio = Scaled(0.9);
  physio.scenarioModel = "ExtraOspedaliero/Physio";
  data.Put("records/history.jsonl",
           eng::WriteJson(Statement(Scaled(0.6))) + "\n{torn\n" + eng::WriteJson(Statement(physio)) + "\n");
  EXPECT_EQ(PreviousBest(data.str(), kBase, ScenarioT::ExtraOspedaliero, DaeT::Zoll, "x"), 60);
  EXPECT_EQ(PreviousBest(data.str(), kBase + std::string("/"), ScenarioT::ExtraOspedaliero, DaeT::Physio, "x"), 90);
}

}  // namespace
}  // namespace aed
