// Covers src/records/same_statement.cpp, src/records/utc_time.cpp.
#include "records/same_statement.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "records/utc_time.h"

namespace {

using nlohmann::json;

// An answered statement as this application writes it.
json Ours() {
  // Parsed anew on each call, so a test can change its copy without affecting the next one.
  return json::parse(R"({"id":"5f0c8a1e-3b2d-4c6e-9a7b-1d2e3f405162","timestamp":"2026-12-24T02:30:00.125Z",
    "actor":{"objectType":"Agent","account":{"homePage":"http://aed360.example","name":"c0ffee"}},
    "verb":{"id":"http://adlnet.gov/expapi/verbs/answered","display":{"en-US":"answered"}},
    "object":{"objectType":"Activity","id":"http://aed360.example/activities/ExtraOspedaliero/Zoll/en/question/1",
      "definition":{"description":{"en":"Is the scene safe?"}}},
    "result":{"success":true,"response":"1","duration":"PT2.5S","score":{"raw":1,"min":0,"max":3,"scaled":0.3333333333333333}},
    "context":{"registration":"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3","platform":"aed360","language":"en",
      "contextActivities":{"parent":[{"objectType":"Activity","id":"http://aed360.example/activities/ExtraOspedaliero/Zoll/en"}]}}})");
}

// Turns the test's nlohmann value into the engine's own JSON type by way of text. The result is
// dereferenced unchecked, which relies on ParseJson accepting what dump() writes.
eng::Json Eng(const json& j) { return *eng::ParseJson(j.dump()); }

// The change is applied to the store's copy, and same is the verdict expected when ours is
// compared with it.
struct Case {
  const char* name;
  std::function<void(json&)> change;
  bool same;
};

TEST(SameStatement, LeavesOutWhatAStoreSetsOrWritesDifferently) {
  // The cases expected to match come first, then those that must differ. Times are compared as
  // moments cut to the millisecond: 03:30+01:00 is 02:30Z, and .1259 counts as .125, while .126 is
  // another moment. Durations are compared as text, so PT2.50S is not PT2.5S.
  const Case cases[] = {
      {"as it was", [](json&) {}, true},
      {"what a store sets",
       [](json& s) {
         // Ours has none of these three members, yet they may be added; an added revision in the
         // context, further down, may not.
         s["stored"] = "2027-01-04T10:00:00Z";
         s["version"] = "1.0.0";
         s["authority"] = {{"objectType", "Agent"}, {"mbox", "mailto:lrs@example.org"}};
       },
       true},
      {"the id in upper case", [](json& s) { s["id"] = "5F0C8A1E-3B2D-4C6E-9A7B-1D2E3F405162"; }, true},
      {"the registration in upper case",
       [](json& s) { s["context"]["registration"] = "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3"; }, true},
      {"the timestamp in another zone and form", [](json& s) { s["timestamp"] = "2026-12-24T03:30:00.125000+01:00"; },
       true},
      {"the timestamp past the millisecond", [](json& s) { s["timestamp"] = "2026-12-24T02:30:00.1259Z"; }, true},
      {"the verb's display",
       [](json& s) {
         s["verb"]["display"] = {{"it", "ha risposto"}};
       },
       true},
      {"the activity's definition", [](json& s) { s["object"].erase("definition"); }, true},
      {"an implicit object type", [](json& s) { s["object"].erase("objectType"); }, true},
      {"a single parent activity",
       [](json& s) { s["context"]["contextActivities"]["parent"] = s["context"]["contextActivities"]["parent"][0]; },
       true},
      {"the language tag's case", [](json& s) { s["context"]["language"] = "EN"; }, true},
      {"the score at single precision", [](json& s) { s["result"]["score"]["scaled"] = 0.33333334; }, true},
      {"another moment", [](json& s) { s["timestamp"] = "2026-12-24T02:30:00.126Z"; }, false},
      {"another id", [](json& s) { s["id"] = "5f0c8a1e-3b2d-4c6e-9a7b-1d2e3f405163"; }, false},
      {"another verb", [](json& s) { s["verb"]["id"] = "http://adlnet.gov/expapi/verbs/failed"; }, false},
      {"another response", [](json& s) { s["result"]["response"] = "2"; }, false},
      {"the duration written otherwise", [](json& s) { s["result"]["duration"] = "PT2.50S"; }, false},
      {"another trainee", [](json& s) { s["actor"]["account"]["name"] = "C0FFEE"; }, false},
      {"another registration", [](json& s) { s["context"]["registration"] = "0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d4"; },
       false},
      {"another activity", [](json& s) { s["object"]["id"] = "http://aed360.example/activities/x"; }, false},
      {"another parent", [](json& s) { s["context"]["contextActivities"]["parent"][0]["id"] = "http://x.example"; },
       false},
      {"a result fewer", [](json& s) { s.erase("result"); }, false},
      {"a member more", [](json& s) { s["context"]["revision"] = "2"; }, false},
      {"no timestamp", [](json& s) { s.erase("timestamp"); }, false},
  };
  for (const Case& c : cases) {
    json held = Ours();
    c.change(held);
    // Ours goes first and the store's copy second; the order matters, as the timestamp checks
    // after the loop show.
    EXPECT_EQ(aed::SameStatement(Eng(Ours()), Eng(held)), c.same) << c.name;
  }
  // Without a timestamp of ours, the store's own counts for nothing.
  json bare = Ours();
  bare.erase("timestamp");
  // The reverse of the "no timestamp" case: a timestamp found only in the second argument is
  // ignored, one found only in the first makes them differ.
  EXPECT_TRUE(aed::SameStatement(Eng(bare), Eng(Ours())));
  EXPECT_FALSE(aed::SameStatement(Eng(Ours()), eng::Json("not a statement")));
}

TEST(SameStatement, AGroupIsItsMembersInAnyOrderAndAnMboxHasNoCaseInItsDomain) {
  json group = Ours();
  group["actor"] = json::parse(R"({"objectType":"Group","member":[{"mbox":"mailto:Ann@Example.org"},
    {"account":{"homePage":"http://x.example","name":"b"}}]})");
  json held = group;
  // After the swap Ann is at index 1, which is why the next edits go there.
  std::swap(held["actor"]["member"][0], held["actor"]["member"][1]);
  held["actor"]["member"][1]["mbox"] = "MAILTO:Ann@EXAMPLE.ORG";
  EXPECT_TRUE(aed::SameStatement(Eng(group), Eng(held)));
  // Only the part before the @ changes the verdict: the scheme and domain may differ in case, but
  // Ann and ann are two people.
  held["actor"]["member"][1]["mbox"] = "mailto:ann@example.org";
  EXPECT_FALSE(aed::SameStatement(Eng(group), Eng(held)));
}

TEST(UtcMilliseconds, ReadsTheFormsOfAMoment) {
  const long long base = 1798079400125;  // 2026-12-24T02:30:00.125Z
  // Offsets are subtracted: 01:00 at -0130 is 02:30Z. A short fraction is a decimal, so .1 is 100
  // ms, 25 less than base, and digits past the third are dropped. Refused with nullopt are a
  // missing zone, a day the month lacks, a space for the T, a dot without digits and trailing
  // text.
  const std::pair<const char*, std::optional<long long>> cases[] = {
      {"2026-12-24T02:30:00.125Z", base},      {"2026-12-24T03:30:00.125+01:00", base},
      {"2026-12-24T01:00:00.125-0130", base},  {"2026-12-24T04:30:00.125+02", base},
      {"2026-12-24T02:30:00.1251234Z", base},  {"2026-12-24T02:30:00.1Z", base - 25},
      {"2026-12-24T02:30:00Z", base - 125},    {"1970-01-01T00:00:00Z", 0},
      {"2026-12-24T02:30:00", std::nullopt},   {"2026-02-30T02:30:00Z", std::nullopt},
      {"2026-12-24 02:30:00Z", std::nullopt},  {"2026-12-24T02:30:00.Z", std::nullopt},
      {"2026-12-24T02:30:00Zx", std::nullopt}, {"2026-12-24", std::nullopt},
  };
  for (const auto& [text, ms] : cases) EXPECT_EQ(aed::UtcMilliseconds(text), ms) << text;
  // Round trip: what UtcTimestamp writes must read back to the same millisecond.
  EXPECT_EQ(
      aed::UtcMilliseconds(aed::UtcTimestamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(base)))),
      base);
}

}  // namespace
