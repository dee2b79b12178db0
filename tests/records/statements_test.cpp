// Covers src/records/statements.cpp, src/records/iso_duration.cpp, src/records/learner.cpp, src/records/utc_time.cpp,
// src/records/uuid.cpp.
#include "records/statements.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/prefs.h"
#include "records/iso_duration.h"
#include "records/learner.h"
#include "records/utc_time.h"
#include "records/uuid.h"
#include "support/xapi_rules.h"

namespace {

using aed::RunRecord;

// The JSON constants here are members without enclosing braces, which the tests join with commas
// into a whole statement. The comparison is of text, so the order of the members and the absence
// of extra ones are checked too. The id and time must stay equal to those of kFixed.
constexpr const char* kStamp = R"("id":"00000000-0000-4000-8000-000000000001","timestamp":"2026-12-24T02:30:00.125Z")";
constexpr const char* kActor =
    R"("actor":{"objectType":"Agent","account":{"homePage":"http://aed360.example","name":"learner"}})";
// The activity as it stands after an "object" key. Its id and both names repeat what ItRun sets,
// so a change to one needs the same change to the other.
constexpr const char* kRun =
    R"({"objectType":"Activity","id":"http://a.example/ExtraOspedaliero/Zoll/it","definition":{"type":"http://adlnet.gov/expapi/activities/simulation","name":{"it":"Emergenza extraospedaliera, Zoll","en":"Out-of-hospital emergency, Zoll"}}})";
constexpr const char* kContext =
    R"("context":{"registration":"11111111-2222-4333-8444-555555555555","platform":"aed360","language":"it"})";

// The run behind the expected texts: its actor, registration, activity and language must agree
// with kActor, kContext and kRun. The name pair is Italian first, then English.
RunRecord ItRun() {
  RunRecord run;
  eng::Json account = eng::Json::Object();
  account.Set("homePage", "http://aed360.example");
  account.Set("name", "learner");
  run.actor = eng::Json::Object();
  run.actor.Set("objectType", "Agent");
  run.actor.Set("account", std::move(account));
  run.registration = "11111111-2222-4333-8444-555555555555";
  run.activityIri = "http://a.example/ExtraOspedaliero/Zoll/it";
  run.language = "it";
  run.name = {"Emergenza extraospedaliera, Zoll", "Out-of-hospital emergency, Zoll"};
  return run;
}

// Id and time are passed in rather than generated, which is what lets whole statements be compared
// with fixed text.
const aed::StatementStamp kFixed{"00000000-0000-4000-8000-000000000001", "2026-12-24T02:30:00.125Z"};

// The same word ends the IRI and serves as the en-US display, so Verb("failed") expects an id
// ending in /verbs/failed and the display "failed".
std::string Verb(const char* v) {
  return std::string(R"("verb":{"id":"http://adlnet.gov/expapi/verbs/)") + v + R"(","display":{"en-US":")" + v + "\"}}";
}

// What a store would say of it.
void ExpectValid(const eng::Json& statement) {
  // The statement is written out and parsed again by a second JSON library, so the rules judge the
  // text that was produced and not the tree in memory. Comparing with an empty list makes a
  // failure print the violations.
  EXPECT_EQ(testsupport::XapiViolations(nlohmann::json::parse(eng::WriteJson(statement))), std::vector<std::string>{});
}

TEST(StatementsTest, InitializedNamesTheRunInBothLanguages) {
  const eng::Json s = aed::InitializedStatement(ItRun(), kFixed);
  EXPECT_EQ(eng::WriteJson(s), std::string("{") + kStamp + "," + kActor + "," + Verb("initialized") +
                                   ",\"object\":" + kRun + "," + kContext + "}");
  ExpectValid(s);
}

TEST(StatementsTest, AnsweredIsAChoiceInteractionUnderTheRunWithItsResponse) {
  // Question 3 has 2 as its right answer, and the trainee picks 1 after 4.25 seconds. That gives
  // an id ending in /question/3, the pattern ["2"], the response "1" and the duration PT4.25S.
  // Choices are numbered from 1.
  aed::QuestionRecord q{3, {"Domanda?", "Question?"}, {"Sì", "Yes"}, {"No", "No"}, 2};
  const eng::Json s = aed::AnsweredStatement(ItRun(), kFixed, q, {1, false, 4.25});
  EXPECT_EQ(
      eng::WriteJson(s),
      std::string("{") + kStamp + "," + kActor + "," + Verb("answered") +
          R"(,"object":{"objectType":"Activity","id":"http://a.example/ExtraOspedaliero/Zoll/it/question/3",)"
          R"("definition":{"type":"http://adlnet.gov/expapi/activities/cmi.interaction",)"
          R"("description":{"it":"Domanda?","en":"Question?"},"interactionType":"choice",)"
          R"("correctResponsesPattern":["2"],"choices":[{"id":"1","description":{"it":"Sì","en":"Yes"}},)"
          R"({"id":"2","description":{"it":"No","en":"No"}}]}},)"
          R"("result":{"success":false,"response":"1","duration":"PT4.25S"},)"
          R"("context":{"registration":"11111111-2222-4333-8444-555555555555","platform":"aed360","language":"it",)"
          R"("contextActivities":{"parent":[{"objectType":"Activity","id":"http://a.example/ExtraOspedaliero/Zoll/it"}]}}})");
  ExpectValid(s);
}

TEST(StatementsTest, ATimedOutAnswerHasNoResponseAndABadAnswerKeyNoPattern) {
  // The key 7 matches neither choice 1 nor choice 2, so no pattern can be given. In the answer
  // below, 0 stands for no choice made, which leaves the response out while success stays false.
  aed::QuestionRecord q{1, {"q", "q"}, {"a", "a"}, {"b", "b"}, 7};
  const eng::Json s = aed::AnsweredStatement(ItRun(), kFixed, q, {0, false, 15.02});
  EXPECT_EQ(eng::WriteJson(*s.Find("result")), R"({"success":false,"duration":"PT15.02S"})");
  EXPECT_EQ(s.Get({"object", "definition", "correctResponsesPattern"}), nullptr);
  ExpectValid(s);
}

TEST(StatementsTest, CompletedAndItsOutcomeCarryTheScore) {
  // 7 of 9 gives the scaled value 0.7777777777777778, and 75 seconds are written PT75S, not turned
  // into minutes.
  const aed::ScoreRecord score{7, 9, false, 75};
  const std::string result =
      R"("result":{"score":{"raw":7,"min":0,"max":9,"scaled":0.7777777777777778},"success":false,"completion":true,"duration":"PT75S"})";
  const eng::Json completed = aed::CompletedStatement(ItRun(), kFixed, score);
  EXPECT_EQ(eng::WriteJson(completed), std::string("{") + kStamp + "," + kActor + "," + Verb("completed") +
                                           ",\"object\":" + kRun + "," + result + "," + kContext + "}");
  // The outcome carries the same result text as the completion; only the verb differs, chosen by
  // the score's pass flag.
  const eng::Json failed = aed::OutcomeStatement(ItRun(), kFixed, score);
  EXPECT_EQ(eng::WriteJson(failed), std::string("{") + kStamp + "," + kActor + "," + Verb("failed") +
                                        ",\"object\":" + kRun + "," + result + "," + kContext + "}");
  EXPECT_EQ(aed::OutcomeStatement(ItRun(), kFixed, {9, 9, true, 1}).Get({"verb", "id"})->AsString(),
            "http://adlnet.gov/expapi/verbs/passed");
  ExpectValid(completed);
  ExpectValid(failed);
}

TEST(StatementsTest, AVideoWithoutQuestionsScoresNoScaledShare) {
  // With a maximum of 0 there is no share to divide out, and a min equal to max would break the
  // xAPI rule that min is below max, so only raw remains.
  const eng::Json s = aed::CompletedStatement(ItRun(), kFixed, {0, 0, false, 3});
  EXPECT_EQ(eng::WriteJson(*s.Get({"result", "score"})), R"({"raw":0})");
  ExpectValid(s);
}

TEST(StatementsTest, TerminatedIsTheRunLeftIncomplete) {
  const eng::Json s = aed::TerminatedStatement(ItRun(), kFixed, 12.5);
  EXPECT_EQ(eng::WriteJson(s), std::string("{") + kStamp + "," + kActor + "," + Verb("terminated") + ",\"object\":" +
                                   kRun + R"(,"result":{"completion":false,"duration":"PT12.5S"},)" + kContext + "}");
  ExpectValid(s);
}

TEST(UuidTest, IsVersion4OfTheRfcVariantInLowerCaseAndNeverRepeats) {
  std::set<std::string> seen;
  for (int k = 0; k < 10000; ++k) {
    const std::string id = aed::NewUuid();
    // The shape is asserted first because the checks below index fixed positions: 14 opens the
    // third group (the version) and 19 the fourth (the variant).
    ASSERT_TRUE(testsupport::IsUuid(id)) << id;
    ASSERT_EQ(id[14], '4') << id;
    // The RFC variant fixes the top two bits of this digit at 10, which leaves 8, 9, a or b.
    ASSERT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    ASSERT_EQ(id.find_first_of("ABCDEF"), std::string::npos) << id;
    ASSERT_TRUE(seen.insert(id).second) << "repeated " << id;
  }
  std::array<uint8_t, 16> ones;
  // With every bit set, only the forced bits can differ: the seventh byte turns from ff to 4f and
  // the ninth from ff to bf.
  ones.fill(0xff);
  EXPECT_EQ(aed::UuidText(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
}

TEST(TimeTextTest, DurationsInSecondsToTheHundredthAndTimestampsInUtcToTheMillisecond) {
  // Rounding is to the nearest hundredth without trailing zeros: 15.0199 becomes 15.02, 0.001
  // vanishes and 99.999 carries to 100. Negative and NaN input count as zero.
  const std::pair<double, const char*> durations[] = {
      {0, "PT0S"},       {4.25, "PT4.25S"}, {75, "PT75S"}, {15.0199, "PT15.02S"},
      {0.5, "PT0.5S"},   {0.001, "PT0S"},   {-3, "PT0S"},  {std::numeric_limits<double>::quiet_NaN(), "PT0S"},
      {99.999, "PT100S"}};
  for (auto [seconds, text] : durations) {
    EXPECT_EQ(aed::IsoDuration(seconds), text) << seconds;
    EXPECT_TRUE(testsupport::IsIsoDuration(aed::IsoDuration(seconds)));
  }
  using namespace std::chrono;
  const sys_days christmasEve = year{2026} / December / 24;
  EXPECT_EQ(aed::UtcTimestamp(christmasEve + hours(2) + minutes(30) + milliseconds(125)), "2026-12-24T02:30:00.125Z");
  // One millisecond before midnight of New Year borrows through every field, down to the year.
  EXPECT_EQ(aed::UtcTimestamp(sys_days(year{1999} / January / 1) - milliseconds(1)), "1998-12-31T23:59:59.999Z");
  EXPECT_TRUE(testsupport::IsIsoTimestamp(aed::UtcTimestampNow()));
}

TEST(LearnerTest, TheAccountIdIsMadeOnceAndKeptAndAMailboxReplacesTheAccount) {
  eng::MemoryPreferences prefs;
  aed::RecordsConfig config;
  config.homePage = "https://school.example";
  // This first call makes the identifier and stores it, so the preferences can be read only after
  // it.
  const eng::Json first = aed::LearnerActor(config, prefs);
  const std::string id = prefs.GetString(aed::kLearnerIdKey);
  EXPECT_TRUE(testsupport::IsUuid(id));
  EXPECT_EQ(eng::WriteJson(first),
            R"({"objectType":"Agent","account":{"homePage":"https://school.example","name":")" + id + "\"}}");
  EXPECT_EQ(aed::LearnerActor(config, prefs), first);
  prefs.DeleteAll();  // the preferences gone: another installation as far as records go
  EXPECT_NE(aed::LearnerActor(config, prefs), first);

  // The preferences still hold an identifier here, yet the account is dropped: an xAPI agent may
  // carry only one kind of identifier.
  config.learnerMbox = "mailto:trainee@school.example";
  EXPECT_EQ(eng::WriteJson(aed::LearnerActor(config, prefs)),
            R"({"objectType":"Agent","mbox":"mailto:trainee@school.example"})");
}

}  // namespace
