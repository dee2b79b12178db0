// Covers tests/support/xapi_rules.cpp (the statement rules the tests check by).
#include "support/xapi_rules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using nlohmann::json;
using testsupport::XapiViolations;

// Joins the violations one to a line, so an empty list gives "". Tests compare with "" instead of
// checking for emptiness because a failed comparison then prints the violations themselves.
std::string Lines(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

// An answered statement as the application makes it, with everything the
// rules look at.
json Answered() {
  // Parsed anew on each call, so a test may change its copy freely. Later cases reach into this
  // text by position and name: choices[1] needs two choices, parent[0] needs parent to be an
  // array, and ChoiceIdTwice relies on the first choice having the id "1".
  return json::parse(R"({
    "id": "3f2b1c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d",
    "timestamp": "2026-12-24T02:30:00.125Z",
    "actor": {"objectType": "Agent", "account": {"homePage": "http://aed360.example", "name": "8d1e0c3a-2b4f-4c5d-8e9f-0a1b2c3d4e5f"}},
    "verb": {"id": "http://adlnet.gov/expapi/verbs/answered", "display": {"en-US": "answered"}},
    "object": {
      "objectType": "Activity",
      "id": "http://aed360.example/activities/ExtraOspedaliero/Zoll/en/question/1",
      "definition": {
        "type": "http://adlnet.gov/expapi/activities/cmi.interaction",
        "interactionType": "choice",
        "description": {"it": "Cosa fai?", "en": "What do you do?"},
        "choices": [{"id": "1", "description": {"it": "Chiamo", "en": "Call"}},
                    {"id": "2", "description": {"it": "Aspetto", "en": "Wait"}}],
        "correctResponsesPattern": ["1"]
      }
    },
    "result": {"success": true, "response": "1", "duration": "PT4.25S"},
    "context": {
      "registration": "0b9a8c7d-6e5f-4a3b-8c1d-2e3f4a5b6c7d",
      "platform": "aed360",
      "language": "en",
      "contextActivities": {"parent": [{"objectType": "Activity", "id": "http://aed360.example/activities/ExtraOspedaliero/Zoll/en"}]}
    }
  })");
}

// Starts from Answered() and replaces what differs, so id, timestamp, actor, registration,
// platform and language stay the same in both statements.
json Completed() {
  json s = Answered();
  // In these brace lists a list of pairs that each begin with a string becomes a JSON object. The
  // double braces round "en-US" are therefore needed: they make a map with one entry, where single
  // braces would make an array of two strings.
  s["verb"] = {{"id", "http://adlnet.gov/expapi/verbs/completed"}, {"display", {{"en-US", "completed"}}}};
  // Assigns the whole object instead of editing it, so the interaction type, choices and correct
  // responses of the question do not linger in a definition of another type.
  s["object"] = {{"objectType", "Activity"},
                 {"id", "http://aed360.example/activities/ExtraOspedaliero/Zoll/en"},
                 {"definition",
                  {{"type", "http://adlnet.gov/expapi/activities/simulation"},
                   {"name", {{"it", "Extra ospedaliero"}, {"en", "Out of hospital"}}}}}};
  // The numbers agree with each other: raw 2 lies between min 0 and max 3, and 2 / 3 rounded to
  // four places is 0.6667. Replacing the result also drops the answer's response.
  s["result"] = json::parse(
      R"({"score": {"raw": 2, "min": 0, "max": 3, "scaled": 0.6667}, "success": false, "completion": true, "duration": "PT1M15.5S"})");
  // The object is now the very activity that Answered() gives as its parent, so keeping the entry
  // would make the activity its own parent.
  s["context"].erase("contextActivities");
  return s;
}

// The other tests rest on this one: they change Answered() and read the outcome as the effect of
// the change, which holds only while the unchanged statement has no violations.
TEST(XapiRulesTest, TheApplicationsStatementsStand) {
  EXPECT_EQ(Lines(XapiViolations(Answered())), "");
  EXPECT_EQ(Lines(XapiViolations(Completed())), "");
}

// What the rules allow beyond the application's own statements.
TEST(XapiRulesTest, OtherFormsTheRulesAllowStand) {
  // Each entry edits a fresh Answered() and must leave it without violations. A failure reports
  // the entry by its index from 0, so the UUID in capitals is change 0 and the mbox actor is
  // change 1.
  const std::vector<std::function<void(json&)>> changes = {
      [](json& s) { s["id"] = "3F2B1C4D-5E6F-4A8B-9C0D-1E2F3A4B5C6D"; },
      [](json& s) {
        // Replaces the whole actor, since adding mbox beside the account would give it two
        // identifiers, which the TwoIdentifiers case below expects to be refused. The new actor
        // has no objectType and still has to pass as an Agent.
        s["actor"] = {{"mbox", "mailto:trainee@example.org"}};
      },
      [](json& s) {
        // A full SHA-1 in hex has 40 digits, as here; the Sha1Short case gives six and must be
        // refused.
        s["actor"] = {{"mbox_sha1sum", "ebd31e95054c018b10727ccffd2ef2ec3a016ee9"}};
      },
      [](json& s) {
        // The name is not an identifier, so openid is still the one identifier the actor has.
        s["actor"] = {{"openid", "http://openid.example.org/trainee"}, {"name", "T"}};
      },
      [](json& s) {
        // A Group without an identifier of its own stands as long as it lists members;
        // AnonymousGroupNoMembers is the same actor without them. Of the three braces after
        // "member", the outer makes the array, the next the member object and the inner its key
        // and value.
        s["actor"] = {{"objectType", "Group"}, {"member", {{{"mbox", "mailto:a@example.org"}}}}};
      },
      [](json& s) { s["timestamp"] = "2026-12-24T03:30:00+01:00"; },
      [](json& s) { s["timestamp"] = "2024-02-29T23:59:60.5-0500"; },
      [](json& s) { s["result"]["duration"] = "P1Y2M3DT4H5M6.75S"; },
      [](json& s) { s["result"]["duration"] = "P3W"; },
      [](json& s) { s["result"]["duration"] = "PT75S"; },
      [](json& s) { s["context"]["language"] = "zh-Hant-TW"; },
      [](json& s) {
        // Tags longer than language and region: one with a script, one wholly for private use and
        // one with a variant that starts with a digit.
        s["object"]["definition"]["description"] = {{"sr-Latn-RS", "x"}, {"x-klingon", "y"}, {"de-CH-1901", "z"}};
      },
      [](json& s) {
        // The parent is a single activity here, not an array, and has no objectType; category is
        // an empty array. Both forms must pass. The urn: id shows that an identifier needs a
        // scheme but not always a host, while an http one without a host is refused in
        // HomePageNoHost.
        s["context"]["contextActivities"] = {{"parent", {{"id", "urn:aed360:run"}}}, {"category", json::array()}};
      },
      [](json& s) {
        // These three properties are absent from the application's statements but must not be
        // taken for unknown ones, as "score" is in UnknownTopLevel.
        s["stored"] = "2026-12-24T02:30:01Z";
        s["authority"] = {{"mbox", "mailto:lrs@example.org"}};
        s["version"] = "1.0.3";
      },
      [](json& s) {
        // The scaled score sits exactly on its lower bound, -1, so the range has to include its
        // end, and it stands without raw, min or max. The extension shows a key that is an IRI
        // with a plain number as its value.
        s["result"] = {{"score", {{"scaled", -1}}}, {"extensions", {{"http://aed360.example/x", 1}}}};
      },
      [](json& s) {
        // A StatementRef points to a statement, so its id is a UUID, where an Activity's id must
        // be an IRI.
        s["object"] = {{"objectType", "StatementRef"}, {"id", "0b9a8c7d-6e5f-4a3b-8c1d-2e3f4a5b6c7d"}};
        // The platform may accompany only an Activity. PlatformWithoutActivity makes the same
        // object, keeps the platform and expects the violation.
        s["context"].erase("platform");
      },
      [](json& s) {
        // What remains is id, actor, verb and object, so result, context and timestamp must all be
        // optional.
        s.erase("result");
        s.erase("context");
        s.erase("timestamp");
      },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // A new statement for each change keeps one change from hiding or causing a violation in the
    // next.
    json s = Answered();
    changes[i](s);
    EXPECT_EQ(Lines(XapiViolations(s)), "") << "change " << i << ": " << s.dump();
  }
}

// One way to spoil Answered() and the violation it must bring. The name becomes part of the test's
// name, so it has to be unique in the table and made of letters and digits.
struct Broken {
  const char* name;
  // Edits the statement in place and may replace it altogether, as NotAnObject does by assigning
  // an array.
  std::function<void(json&)> change;
  // Often stops at the colon or the opening quote, which leaves the rest of the wording free: "id:
  // \"" fits a line that quotes the bad value but neither "id: missing" nor "id: not a string".
  const char* violation;  // the start of the line that names it
};

// Has no members of its own; it exists to carry the Broken parameter that TEST_P reads through
// GetParam().
class XapiBrokenTest : public ::testing::TestWithParam<Broken> {};

TEST_P(XapiBrokenTest, IsNamed) {
  json s = Answered();
  GetParam().change(s);
  // Searches the joined text, so further violations caused by the same change do not fail the
  // case. That exactly the right number is reported is checked in EveryViolationIsListed.
  const std::string found = Lines(XapiViolations(s));
  EXPECT_NE(found.find(GetParam().violation), std::string::npos) << "wanted " << GetParam().violation << "\nfound:\n"
                                                                 << found;
}

// The cases follow the order of a statement: id, actor, verb, object, result, context, timestamp,
// version, then SubStatements. Several sit right at a limit: min 3 with max 3 fails because min
// must be strictly lower, 29 February fails in 2026 but stands in 2024 above, and PT1.5M fails
// although PT4.25S stands, as a fraction belongs to the seconds. The function at the end turns
// Broken::name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Statements, XapiBrokenTest,
    ::testing::Values(
        Broken{"NotAnObject", [](json& s) { s = json::array(); }, "statement: not a JSON object"},
        Broken{"NoId", [](json& s) { s.erase("id"); }, "id: missing"},
        Broken{"IdNotUuid", [](json& s) { s["id"] = "3f2b1c4d5e6f4a8b9c0d1e2f3a4b5c6d"; }, "id: \""},
        Broken{"IdNumber", [](json& s) { s["id"] = 7; }, "id: not a string"},
        Broken{"UnknownTopLevel", [](json& s) { s["score"] = 3; }, "score: not a property"},
        Broken{"NoActor", [](json& s) { s.erase("actor"); }, "actor: missing"},
        Broken{"TwoIdentifiers", [](json& s) { s["actor"]["mbox"] = "mailto:a@example.org"; }, "actor: an Agent has exactly one"},
        Broken{"NoIdentifier", [](json& s) { s["actor"].erase("account"); }, "actor: an Agent has exactly one"},
        Broken{"MboxWithoutMailto", [](json& s) { s["actor"] = {{"mbox", "a@example.org"}}; }, "actor.mbox:"},
        Broken{"Sha1Short", [](json& s) { s["actor"] = {{"mbox_sha1sum", "ebd31e"}}; }, "actor.mbox_sha1sum:"},
        Broken{"AccountWithoutName", [](json& s) { s["actor"]["account"].erase("name"); }, "actor.account.name: missing"},
        Broken{"HomePageRelative", [](json& s) { s["actor"]["account"]["homePage"] = "aed360.example"; }, "actor.account.homePage:"},
        Broken{"HomePageNoHost", [](json& s) { s["actor"]["account"]["homePage"] = "http:/x"; }, "actor.account.homePage:"},
        Broken{"ActorType", [](json& s) { s["actor"]["objectType"] = "Person"; }, "actor.objectType:"},
        Broken{"AnonymousGroupNoMembers", [](json& s) { s["actor"] = {{"objectType", "Group"}}; }, "actor.member:"},
        Broken{"GroupMemberGroup", [](json& s) { s["actor"] = {{"objectType", "Group"}, {"member", {{{"objectType", "Group"}, {"mbox", "mailto:a@b"}}}}}; }, "actor.member[0].objectType"},
        Broken{"VerbIdRelative", [](json& s) { s["verb"]["id"] = "answered"; }, "verb.id:"},
        Broken{"VerbIdSpace", [](json& s) { s["verb"]["id"] = "http://adlnet.gov/expapi/verbs/an swered"; }, "verb.id:"},
        Broken{"VerbDisplayNotMap", [](json& s) { s["verb"]["display"] = "answered"; }, "verb.display: not a JSON object"},
        Broken{"VerbDisplayBadTag", [](json& s) { s["verb"]["display"] = {{"en_US", "answered"}}; }, "verb.display: \"en_US\""},
        Broken{"VerbDisplayValue", [](json& s) { s["verb"]["display"] = {{"en", 1}}; }, "verb.display.en: not a string"},
        Broken{"NoObject", [](json& s) { s.erase("object"); }, "object: missing"},
        Broken{"ObjectIdRelative", [](json& s) { s["object"]["id"] = "question/1"; }, "object.id:"},
        Broken{"ObjectNoId", [](json& s) { s["object"].erase("id"); }, "object.id: missing"},
        Broken{"ObjectType", [](json& s) { s["object"]["objectType"] = "Question"; }, "object.objectType:"},
        Broken{"DefinitionTypeRelative", [](json& s) { s["object"]["definition"]["type"] = "cmi.interaction"; }, "object.definition.type:"},
        Broken{"DefinitionUnknown", [](json& s) { s["object"]["definition"]["answers"] = 2; }, "object.definition.answers: not a property"},
        Broken{"InteractionType", [](json& s) { s["object"]["definition"]["interactionType"] = "multiple-choice"; }, "object.definition.interactionType:"},
        Broken{"ChoicesWithoutType", [](json& s) { s["object"]["definition"].erase("interactionType"); }, "object.definition.choices: only an interaction"},
        Broken{"ScaleOnChoice", [](json& s) { s["object"]["definition"]["scale"] = json::array(); }, "object.definition.scale: not a list"},
        Broken{"ChoiceWithoutId", [](json& s) { s["object"]["definition"]["choices"][1].erase("id"); }, "object.definition.choices[1].id: missing"},
        Broken{"ChoiceIdTwice", [](json& s) { s["object"]["definition"]["choices"][1]["id"] = "1"; }, "object.definition.choices[1].id: \"1\" is there twice"},
        Broken{"ChoiceDescriptionTag", [](json& s) { s["object"]["definition"]["choices"][0]["description"] = {{"it_IT", "x"}}; }, "object.definition.choices[0].description: \"it_IT\""},
        Broken{"PatternNotArray", [](json& s) { s["object"]["definition"]["correctResponsesPattern"] = "1"; }, "object.definition.correctResponsesPattern: not an array"},
        Broken{"PatternNumber", [](json& s) { s["object"]["definition"]["correctResponsesPattern"] = {1}; }, "object.definition.correctResponsesPattern[0]: not a string"},
        Broken{"DescriptionTag", [](json& s) { s["object"]["definition"]["description"] = {{"en-", "x"}}; }, "object.definition.description: \"en-\""},
        Broken{"ScaledAbove", [](json& s) { s["result"]["score"] = {{"scaled", 1.5}}; }, "result.score.scaled: outside"},
        Broken{"ScaledText", [](json& s) { s["result"]["score"] = {{"scaled", "1"}}; }, "result.score.scaled: not a number"},
        Broken{"RawAboveMax", [](json& s) { s["result"]["score"] = {{"raw", 4}, {"min", 0}, {"max", 3}}; }, "result.score.raw: above max"},
        Broken{"RawBelowMin", [](json& s) { s["result"]["score"] = {{"raw", -1}, {"min", 0}}; }, "result.score.raw: below min"},
        Broken{"MinNotBelowMax", [](json& s) { s["result"]["score"] = {{"min", 3}, {"max", 3}}; }, "result.score: min is not below max"},
        Broken{"SuccessText", [](json& s) { s["result"]["success"] = "true"; }, "result.success: not true or false"},
        Broken{"CompletionNumber", [](json& s) { s["result"]["completion"] = 1; }, "result.completion: not true or false"},
        Broken{"ResponseNumber", [](json& s) { s["result"]["response"] = 1; }, "result.response: not a string"},
        Broken{"DurationSeconds", [](json& s) { s["result"]["duration"] = "4.25"; }, "result.duration:"},
        Broken{"DurationEmptyTime", [](json& s) { s["result"]["duration"] = "PT"; }, "result.duration:"},
        Broken{"DurationNoUnit", [](json& s) { s["result"]["duration"] = "PT4"; }, "result.duration:"},
        Broken{"DurationOrder", [](json& s) { s["result"]["duration"] = "PT4S1M"; }, "result.duration:"},
        Broken{"DurationFractionNotLast", [](json& s) { s["result"]["duration"] = "PT1.5M"; }, "result.duration:"},
        Broken{"ResultUnknown", [](json& s) { s["result"]["score_raw"] = 1; }, "result.score_raw: not a property"},
        Broken{"RegistrationNotUuid", [](json& s) { s["context"]["registration"] = "run-1"; }, "context.registration:"},
        Broken{"ParentNotActivity", [](json& s) { s["context"]["contextActivities"]["parent"] = "http://x.example/a"; }, "context.contextActivities.parent: neither"},
        Broken{"ParentWithoutId", [](json& s) { s["context"]["contextActivities"]["parent"][0].erase("id"); }, "context.contextActivities.parent[0].id: missing"},
        Broken{"ParentAgent", [](json& s) { s["context"]["contextActivities"]["parent"] = {{"objectType", "Agent"}, {"mbox", "mailto:a@b"}}; }, "context.contextActivities.parent: not an Activity"},
        Broken{"ContextActivitiesKey", [](json& s) { s["context"]["contextActivities"]["parents"] = json::array(); }, "context.contextActivities.parents: not a property"},
        Broken{"PlatformNumber", [](json& s) { s["context"]["platform"] = 1; }, "context.platform: not a string"},
        Broken{"PlatformWithoutActivity", [](json& s) { s["object"] = {{"objectType", "StatementRef"}, {"id", "0b9a8c7d-6e5f-4a3b-8c1d-2e3f4a5b6c7d"}}; }, "context.platform: only for"},
        Broken{"LanguageTag", [](json& s) { s["context"]["language"] = "e"; }, "context.language:"},
        Broken{"LanguageUnderscore", [](json& s) { s["context"]["language"] = "en_US"; }, "context.language:"},
        Broken{"TeamAgent", [](json& s) { s["context"]["team"] = {{"mbox", "mailto:a@b"}}; }, "context.team: not a Group"},
        Broken{"TimestampNoZone", [](json& s) { s["timestamp"] = "2026-12-24T02:30:00.125"; }, "timestamp:"},
        Broken{"TimestampUnknownZone", [](json& s) { s["timestamp"] = "2026-12-24T02:30:00-00:00"; }, "timestamp:"},
        Broken{"TimestampDate", [](json& s) { s["timestamp"] = "2026-02-29T02:30:00Z"; }, "timestamp:"},
        Broken{"TimestampHour", [](json& s) { s["timestamp"] = "2026-12-24T24:00:00Z"; }, "timestamp:"},
        Broken{"TimestampSpace", [](json& s) { s["timestamp"] = "2026-12-24 02:30:00Z"; }, "timestamp:"},
        Broken{"Version2", [](json& s) { s["version"] = "2.0.0"; }, "version:"},
        Broken{"NestedSubStatement", [](json& s) {
                 // The inner actor and verb are copies of the outer ones and so are valid, which
                 // leaves the SubStatement inside the SubStatement as the fault in the object.
                 s["object"] = {{"objectType", "SubStatement"}, {"actor", s["actor"]}, {"verb", s["verb"]},
                                {"object", {{"objectType", "SubStatement"}}}};
                 // With the Activity gone the platform would be out of place too, as in
                 // PlatformWithoutActivity.
                 s["context"].erase("platform");
               }, "object.object: a SubStatement holds no SubStatement"},
        Broken{"SubStatementWithId", [](json& s) {
                 // The right side is built in full before it is assigned, so the inner object is a
                 // copy of the original Activity. The id that an Activity must have in this place
                 // is refused on a SubStatement.
                 s["object"] = {{"objectType", "SubStatement"}, {"id", s["id"]}, {"actor", s["actor"]}, {"verb", s["verb"]},
                                {"object", s["object"]}};
               }, "object.id: not a property"}),
    [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

// Every fault is named, not only the first.
TEST(XapiRulesTest, EveryViolationIsListed) {
  // Spoils three separate parts of the statement. The exact count shows both that checking goes on
  // after the first fault and that no fault is listed twice.
  json s = Answered();
  s["id"] = "x";
  s["verb"]["id"] = "answered";
  s["result"]["duration"] = "4s";
  EXPECT_EQ(XapiViolations(s).size(), 3u) << Lines(XapiViolations(s));
}

TEST(XapiRulesTest, AStoreMayGiveTheId) {
  json s = Answered();
  s.erase("id");
  // The second argument lets the id be absent. Without it the same statement gives "id: missing",
  // as the NoId case expects.
  EXPECT_EQ(Lines(XapiViolations(s, true)), "");
}

}  // namespace
