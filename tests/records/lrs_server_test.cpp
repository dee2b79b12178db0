// Covers tests/support/lrs_server.cpp (the test record store).
#include "support/lrs_server.h"

#include <gtest/gtest.h>

#include "support/xapi_rules.h"

namespace {

using nlohmann::json;
using testsupport::LrsServer;
using testsupport::MinimalStatement;

// Drives a test statement store over real HTTP on the loopback address and compares each answer
// with what the store then holds. Most tests share a fixture whose store is built afresh for each
// test, so they can use the same ids without meeting one another's statements. Requests go through
// a new client each time, while the store's own switches (down, failing, delayed, conflict rules)
// are set directly on the object. A switch stays set until it is set back, so a test that goes on
// afterwards has to reset it first.
const std::string kA = "11111111-1111-4111-8111-111111111111";
const std::string kB = "22222222-2222-4222-8222-222222222222";

class LrsServerTest : public ::testing::Test {
 protected:
  // The password holds a colon on purpose: basic authentication joins name and password with one,
  // and the name ends at the first, so "s3cret:pw" has to come through whole.
  LrsServer store{{"/xapi", "trainer", "s3cret:pw", 0}};
  httplib::Headers headers = {{"X-Experience-API-Version", "1.0.3"},
                              httplib::make_basic_authentication_header("trainer", "s3cret:pw")};

  // The result is false when no answer came at all, which is different from an error status. Check
  // it before using -> wherever the store may be down or slow.
  httplib::Result Post(const json& body, const httplib::Headers& h) {
    httplib::Client client("127.0.0.1", store.port());
    return client.Post("/xapi/statements", h, body.dump(), "application/json");
  }
  httplib::Result Post(const json& body) { return Post(body, headers); }
  httplib::Result Get(const std::string& id) {
    httplib::Client client("127.0.0.1", store.port());
    return client.Get("/xapi/statements?statementId=" + id, headers);
  }
};

TEST_F(LrsServerTest, StoresABatchInOrderAndAnswersItsIds) {
  ASSERT_TRUE(store.ok());
  EXPECT_EQ(store.Endpoint(), "http://127.0.0.1:" + std::to_string(store.port()) + "/xapi");
  auto r = Post(json::array({MinimalStatement(kA), MinimalStatement(kB, "answered")}));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(json::parse(r->body), json::array({kA, kB}));
  EXPECT_EQ(r->get_header_value("X-Experience-API-Version"), "1.0.3");
  // An ASSERT, because the next line indexes the second statement and would read past the end of a
  // shorter list.
  ASSERT_EQ(store.Statements().size(), 2u);
  EXPECT_EQ(store.Statements()[1]["verb"]["display"]["en-US"], "answered");

  // Handed back as a store does: with what it sets, the id in lower case
  // (asked for in any case) and the timestamp in another form.
  auto found = Get("22222222-2222-4222-8222-22222222222A");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->status, 404);
  // The id goes in with capital letters and is asked for in small ones, so this covers both the
  // stored form and the lookup.
  r = Post(MinimalStatement("AAAAAAAA-1111-4111-8111-111111111111"));
  found = Get("aaaaaaaa-1111-4111-8111-111111111111");
  ASSERT_EQ(found->status, 200);
  json held = json::parse(found->body);
  EXPECT_EQ(held["id"], "aaaaaaaa-1111-4111-8111-111111111111");
  EXPECT_EQ(held["timestamp"], "2026-12-24T02:30:00.000000+00:00");
  // The statement's own version is 1.0.0, although the request and the answer carry 1.0.3 in their
  // headers.
  EXPECT_EQ(held["version"], "1.0.0");
  EXPECT_EQ(held["authority"]["account"]["name"], "trainer");
  EXPECT_TRUE(testsupport::IsIsoTimestamp(held["stored"].get<std::string>())) << held.dump();
  // With the fields a store sets or rewrites taken out, the rest must equal what was sent. The
  // comparison can use a statement made for kB because its id and timestamp are taken out as well.
  for (const char* set : {"id", "timestamp", "version", "authority", "stored"}) held.erase(set);
  json sent = MinimalStatement(kB);
  for (const char* set : {"id", "timestamp"}) sent.erase(set);
  EXPECT_EQ(held, sent);
  EXPECT_EQ(Get(kB)->status, 200);
  EXPECT_EQ(Get("33333333-3333-4333-8333-333333333333")->status, 404);

  // A single statement, and one without an id (the store gives it one).
  json bare = MinimalStatement(kA);
  bare.erase("id");
  r = Post(bare);
  ASSERT_EQ(r->status, 200) << r->body;
  // The answer to a single statement is still an array, so the id the store chose is its element
  // 0, and it must be the one kept with the statement.
  EXPECT_EQ(store.Statements().back()["id"], json::parse(r->body)[0]);
}

// Credentials that may write but not read: statements are taken, a GET answers 403.
TEST(LrsServerWriteOnlyTest, AnswersAGetWith403) {
  // The last value, false, takes away the right to read. The statement is posted first, so the GET
  // asks for an id the store holds and 403 cannot be mistaken for a missing statement.
  LrsServer store({"/xapi", "kiosk", "pw", 0, false});
  const httplib::Headers headers = {{"X-Experience-API-Version", "1.0.3"},
                                    httplib::make_basic_authentication_header("kiosk", "pw")};
  httplib::Client client("127.0.0.1", store.port());
  ASSERT_EQ(client.Post("/xapi/statements", headers, MinimalStatement(kA).dump(), "application/json")->status, 200);
  EXPECT_EQ(client.Get("/xapi/statements?statementId=" + kA, headers)->status, 403);
}

TEST_F(LrsServerTest, AResentStatementIsStoredOnce) {
  ASSERT_EQ(Post(json::array({MinimalStatement(kA)}))->status, 200);
  // The same again with what a store sets: not a different statement.
  json again = MinimalStatement(kA);
  // A field that a store sets itself must not count when a resent statement is compared with the
  // held one; otherwise a client sending back what it had read would get a conflict.
  again["stored"] = "2026-12-24T02:31:00Z";
  auto r = Post(json::array({again, MinimalStatement(kB)}));
  EXPECT_EQ(r->status, 200) << r->body;
  // The answer names kA too, though it was already held, so a client that resends after a lost
  // answer sees its whole batch acknowledged.
  EXPECT_EQ(json::parse(r->body), json::array({kA, kB}));
  EXPECT_EQ(store.Statements().size(), 2u);

  // Another statement under a held id: nothing of the batch is stored.
  const std::string kC = "33333333-3333-4333-8333-333333333333";
  // The new statement comes before the conflicting one: a store that saved while still checking
  // would already have kept kC when it reached kA.
  r = Post(json::array({MinimalStatement(kC), MinimalStatement(kA, "failed")}));
  EXPECT_EQ(r->status, 409);
  EXPECT_NE(r->body.find(kA), std::string::npos) << r->body;
  EXPECT_EQ(r->body.find(kC), std::string::npos) << r->body;
  EXPECT_EQ(store.Statements().size(), 2u);
  // With naming off the status stays 409 but the body no longer tells which id is at fault, so a
  // client has to find out by other means. The same batch can be sent again because the first try
  // stored nothing.
  store.NameConflicts(false);
  r = Post(json::array({MinimalStatement(kC), MinimalStatement(kA, "failed")}));
  EXPECT_EQ(r->status, 409);
  EXPECT_EQ(r->body.find(kA), std::string::npos) << r->body;
  store.NameConflicts(true);

  // Now even an identical resend, answered with 200 above, is a conflict.
  store.ConflictOnDuplicate(true);
  EXPECT_EQ(Post(MinimalStatement(kB))->status, 409);
  EXPECT_EQ(store.Statements().size(), 2u);
}

TEST_F(LrsServerTest, RefusesWhatAStoreMustRefuse) {
  json broken = MinimalStatement(kA);
  // A bare word is not an IRI, which a verb id has to be.
  broken["verb"]["id"] = "answered";
  struct Case {
    const char* name;
    httplib::Headers headers;
    std::string body;
    std::string type;
    int status;
  };
  const auto auth = httplib::make_basic_authentication_header("trainer", "s3cret:pw");
  const httplib::Headers version = {{"X-Experience-API-Version", "1.0.3"}};
  // The order matters: the checks on the seen requests below pick entries 0 and 2 by position. In
  // the last two cases the first statement is a good one, so the empty store afterwards also shows
  // that a refused batch is not stored in part.
  const std::vector<Case> cases = {
      {"no credentials", version, MinimalStatement(kA).dump(), "application/json", 401},
      {"wrong password",
       {{"X-Experience-API-Version", "1.0.3"}, httplib::make_basic_authentication_header("trainer", "guess")},
       MinimalStatement(kA).dump(),
       "application/json",
       401},
      {"no version", {auth}, MinimalStatement(kA).dump(), "application/json", 400},
      {"version 2",
       {auth, {"X-Experience-API-Version", "2.0.0"}},
       MinimalStatement(kA).dump(),
       "application/json",
       400},
      {"not JSON by type", headers, MinimalStatement(kA).dump(), "text/plain", 400},
      {"not JSON", headers, "{\"id\":", "application/json", 400},
      {"a number", headers, "7", "application/json", 400},
      {"breaks the rules", headers, json::array({MinimalStatement(kB), broken}).dump(), "application/json", 400},
      {"one id twice", headers, json::array({MinimalStatement(kB), MinimalStatement(kB)}).dump(), "application/json",
       400},
  };
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", store.port());
    auto r = client.Post("/xapi/statements", c.headers, c.body, c.type.c_str());
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->status, c.status) << c.name << ": " << r->body;
  }
  EXPECT_TRUE(store.Statements().empty());
  // The rule broken is named in the answer.
  auto r = Post(json::array({broken}));
  // The number is the statement's place in the batch, counted from 0.
  EXPECT_NE(r->body.find("statement 0: verb.id:"), std::string::npos) << r->body;
  // Every request is seen, with its headers.
  const auto seen = store.Requests();
  // Nine cases and the one extra post make ten; refused requests are recorded like the others.
  ASSERT_EQ(seen.size(), cases.size() + 1);
  // A header that was not sent reads as an empty string. Entry 2 is the case without a version,
  // which did carry credentials.
  EXPECT_EQ(seen[0].Header("Authorization"), "");
  EXPECT_EQ(seen[2].Header("Authorization"), auth.second);
  EXPECT_EQ(seen[0].status, 401);
  EXPECT_EQ(seen.back().method, "POST");
  EXPECT_EQ(seen.back().path, "/xapi/statements");
}

TEST_F(LrsServerTest, GoesDownAndComesBackOnItsPort) {
  ASSERT_EQ(Post(MinimalStatement(kA))->status, 200);
  store.Down();
  EXPECT_FALSE(Post(MinimalStatement(kB)));  // refused: nothing listens
  ASSERT_TRUE(store.Up());
  EXPECT_EQ(Post(MinimalStatement(kB))->status, 200);
  // The statement taken before the stop is still held after the restart: one from before and one
  // from after.
  EXPECT_EQ(store.Statements().size(), 2u);

  store.FailWith(503);
  EXPECT_EQ(Post(MinimalStatement("33333333-3333-4333-8333-333333333333"))->status, 503);
  EXPECT_EQ(store.Statements().size(), 2u);
  store.FailWith(0);

  // A delayed answer outlasts a client that waits less.
  store.Delay(2);
  httplib::Client client("127.0.0.1", store.port());
  // Seconds, then microseconds: the client gives up after 0.2 seconds, and the result is false
  // because no answer arrived in that time.
  client.set_read_timeout(0, 200000);
  EXPECT_FALSE(client.Get("/xapi/statements?statementId=" + kA, headers));
  store.Delay(0);
  // The store must still serve others after a client has left in the middle of a delayed answer.
  EXPECT_EQ(Get(kA)->status, 200);
}

TEST(LrsServerOpenTest, WithoutCredentialsTakesAnyone) {
  // Built without settings, the store asks for no credentials and still serves under /xapi. The
  // post also shows that a charset after the media type is accepted, and 1.0.0 as the version.
  LrsServer store;
  httplib::Client client("127.0.0.1", store.port());
  auto r = client.Post("/xapi/statements", {{"X-Experience-API-Version", "1.0.0"}}, MinimalStatement(kA).dump(),
                       "application/json; charset=utf-8");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  // The same statement outside the base path finds nothing.
  r = client.Post("/statements", {{"X-Experience-API-Version", "1.0.0"}}, MinimalStatement(kA).dump(),
                  "application/json");
  EXPECT_EQ(r->status, 404);
}

}  // namespace
