// Covers src/records/records_sender.cpp, src/records/basic_auth.cpp, src/records/record_files.cpp.
#include "records/records_sender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/curl/curl_http_client.h"
#include "records/basic_auth.h"
#include "records/record_files.h"
#include "support/allocation_count.h"
#include "support/loopback_server.h"
#include "support/lrs_server.h"
#include "support/temp_dir.h"
#include "support/xapi_rules.h"

namespace {

using nlohmann::json;
using testsupport::LoopbackServer;
using testsupport::LrsServer;
using Clock = std::chrono::steady_clock;

TEST(Base64, EncodesTheRfc4648Vectors) {
  // Lengths 0 to 6 cover inputs that end in no, two and one padding signs. The last case is built
  // with an explicit length because its third byte is zero, where a plain C string would end; its
  // bits give the indexes 63, 63, 56 and 0, so "//4A" also reaches the end of the alphabet.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, encoded] : cases) EXPECT_EQ(aed::Base64(plain), encoded) << plain;
  EXPECT_EQ(aed::BasicAuthorization("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  // A colon in the password is the password's: only the first one splits.
  EXPECT_EQ(aed::BasicAuthorization("u", "p:w"), "Basic " + aed::Base64("u:p:w"));
}

// The id follows from n alone, so a test can name it without keeping the statement: 7 gives
// 00000007-1111-4111-8111-111111111111. n must fit in eight digits and not be negative, or the id
// loses its UUID shape. The 36 characters and the final zero fit in the 40 bytes.
json Statement(int n, const std::string& verb = "answered") {
  char id[40];
  std::snprintf(id, sizeof id, "%08d-1111-4111-8111-111111111111", n);
  return testsupport::MinimalStatement(id, verb);
}

// Holds for a statement of another verb too, since the verb has no part in the id.
std::string IdOf(int n) { return Statement(n)["id"]; }

// Polls the HTTP client once a frame, as the content client does in the application.
class Poller : public eng::Component {
 public:
  void Update() override { engine().http().Poll(); }
};

class SenderTest : public ::testing::Test {
 protected:
  SenderTest() {
    engine = std::make_unique<eng::Engine>();
    engine->Install(std::make_unique<plat::CurlHttpClient>());
    engine->persistentDataPath = dir.str();
  }

  aed::RecordsSender* Start(const std::string& endpoint, const std::string& user = "", const std::string& pw = "") {
    aed::RecordsConfig config;
    config.endpoint = endpoint;
    config.username = user;
    config.password = pw;
    eng::Object* main = engine->CreateObject("MainManager");
    main->AddComponent<Poller>();
    sender = main->AddComponent<aed::RecordsSender>(config);
    sender->limits.timeoutSeconds = 5;
    return sender;
  }
  // A new start of the application on the same data folder.
  void Restart(const std::string& endpoint, const std::string& user = "", const std::string& pw = "") {
    sender = nullptr;
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    engine->Install(std::make_unique<plat::CurlHttpClient>());
    engine->persistentDataPath = dir.str();
    Start(endpoint, user, pw);
  }

  // Returns the line with its newline, as it stands in the file, so joined results can be compared
  // with Outbox() byte for byte. The check is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  std::string Append(const json& statement) {
    const std::string line = statement.dump();
    EXPECT_TRUE(eng::AppendLineDurable(aed::OutboxPath(dir.str()), line));
    return line + "\n";
  }
  std::string Outbox() const { return testsupport::ReadFile(aed::OutboxPath(dir.str())); }

  // Frames of 0.1 s of engine time, with real time beside them for the network.
  void Frame() {
    // Engine time runs up to 50 times faster than real time: a 2 s back-off is 20 frames, or about
    // 40 ms of sleeping. Without the sleep the frames would race ahead of the server's answers.
    engine->Tick(0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The condition is tested before the first frame, so one that already holds costs none, and
  // afterwards only between frames, when the work of a tick is complete. The deadline counts real
  // time, not engine time; false means it passed, which callers turn into a failed assertion.
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 15) {
    const auto end = Clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  // Frames until the sender's round is over: no request in flight.
  bool Settle() {
    // A sender with new work may not be busy until its next frame. Without this one the wait could
    // end before the round had begun.
    Frame();
    return RunUntil([&] { return !sender->Busy(); });
  }

  // Members are destroyed in reverse order, so the engine goes while the log capture and the data
  // folder are still there. Keep the engine declared after both.
  testsupport::TempDir dir{"sender"};
  eng::LogCapture log;
  std::unique_ptr<eng::Engine> engine;
  aed::RecordsSender* sender = nullptr;
};

// Leaves out the GET requests that follow a 409, so counts and statuses speak of deliveries only.
std::vector<testsupport::LrsRequest> Posts(const LrsServer& store) {
  std::vector<testsupport::LrsRequest> posts;
  for (const auto& r : store.Requests())
    if (r.method == "POST") posts.push_back(r);
  return posts;
}

TEST_F(SenderTest, SendsTheOutboxInBatchesInFileOrderWithItsHeaders) {
  LrsServer store({"/xapi", "trainer", "Pa55:word-xyzzy", 0});
  ASSERT_TRUE(store.ok());
  std::vector<json> made;
  for (int n = 1; n <= 120; ++n) {
    made.push_back(Statement(n));
    Append(made.back());
  }
  Start(store.Endpoint(), "trainer", "Pa55:word-xyzzy");
  ASSERT_TRUE(RunUntil([&] { return Outbox().empty(); })) << Outbox().size();

  // Comparing whole vectors checks the order and that nothing was stored twice, as well as the
  // contents.
  EXPECT_EQ(store.Statements(), made);
  const std::vector<testsupport::LrsRequest> posts = Posts(store);
  ASSERT_EQ(posts.size(), 3u);
  // 120 statements make two full batches of 50 and a rest of 20.
  const size_t sizes[] = {50, 50, 20};
  for (size_t i = 0; i < posts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(posts[i].status, 200);
    EXPECT_EQ(posts[i].path, "/xapi/statements");
    EXPECT_EQ(json::parse(posts[i].body).size(), sizes[i]);
    EXPECT_EQ(posts[i].Header("Content-Type"), "application/json");
    EXPECT_EQ(posts[i].Header("X-Experience-API-Version"), "1.0.3");
    EXPECT_EQ(posts[i].Header("Authorization"), aed::BasicAuthorization("trainer", "Pa55:word-xyzzy"));
  }
  EXPECT_EQ(log.Count("Training records sent: 50"), 2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Training records sent: 20"));
  // Neither the credentials nor the statements reach the log.
  for (const eng::LogEntry& e : log.Entries()) {
    // Looks for the tail of the password rather than all of it, so a password logged in part is
    // found too.
    EXPECT_EQ(e.text.find("xyzzy"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find(aed::Base64("trainer:Pa55:word-xyzzy")), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("actor"), std::string::npos) << e.text;
  }
  EXPECT_EQ(sender->BackoffSeconds(), 0);
}

TEST_F(SenderTest, AStatementAppendedWhileARequestIsInFlightIsKept) {
  LrsServer store;
  // The delayed answer keeps the request open long enough for the third statement to be appended
  // behind it.
  store.Delay(0.4);
  Append(Statement(1));
  Append(Statement(2));
  Start(store.Endpoint());
  ASSERT_TRUE(RunUntil([&] { return sender->Busy(); }));
  const std::string third = Append(Statement(3, "completed"));
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Training records sent: 2"); }));
  // The answer covers the first two lines only, so the sender has to take out just those and not
  // empty the file. The third cannot have left yet, because its own answer is delayed as well.
  EXPECT_EQ(Outbox(), third);
  ASSERT_TRUE(RunUntil([&] { return Outbox().empty(); }));
  EXPECT_EQ(store.Statements().size(), 3u);
  EXPECT_TRUE(log.Contains("Training records sent: 1"));
  // Without a user name no credentials are sent.
  for (const auto& r : store.Requests()) EXPECT_EQ(r.Header("Authorization"), "");
}

// The requests the store was sent: "POST 409 5", "GET 200 <id>".
std::vector<std::string> Seen(const LrsServer& store) {
  std::vector<std::string> seen;
  for (const auto& r : store.Requests())
    seen.push_back(
        r.method + " " + std::to_string(r.status) + " " +
        (r.method == "GET" ? r.query.substr(r.query.find('=') + 1) : std::to_string(json::parse(r.body).size())));
  return seen;
}

// The store holds some of a batch already and says so with 409: the batch
// goes again without the ones its answer names (or in halves when it names
// none), and only those it named or would not take alone are asked about.
// The store hands them back with what it adds and writes differently: still
// ours, so they leave.
TEST_F(SenderTest, AConflictAsksOnlyAboutTheStatementsTheStoreNamedOrWouldNotTake) {
  struct Case {
    bool named;
    std::vector<std::string> seen;
    bool othersAgain;  // the warning says the rest of the batch goes again
  };
  const Case cases[] = {
      {true, {"POST 409 5", "POST 409 4", "POST 200 3", "GET 200 " + IdOf(2), "GET 200 " + IdOf(4)}, true},
      {false,
       {"POST 409 5", "POST 409 2", "POST 200 1", "POST 409 1", "POST 409 3", "POST 200 1", "POST 409 2", "POST 409 1",
        "POST 200 1", "GET 200 " + IdOf(2), "GET 200 " + IdOf(4)},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named ? "the answer names the id" : "the answer names none");
    std::filesystem::remove(aed::OutboxPath(dir.str()));
    log.Clear();
    LrsServer store;
    store.ConflictOnDuplicate(true);
    store.NameConflicts(c.named);
    for (int n = 1; n <= 5; ++n) Append(Statement(n));
    store.Keep(Statement(2));
    store.Keep(Statement(4));
    Restart(store.Endpoint());
    ASSERT_TRUE(RunUntil([&] { return Outbox().empty(); }));
    ASSERT_TRUE(Settle());

    std::vector<std::string> stored;
    for (const json& s : store.Statements()) stored.push_back(s["id"]);
    EXPECT_EQ(stored, (std::vector<std::string>{IdOf(2), IdOf(4), IdOf(1), IdOf(3), IdOf(5)}));
    EXPECT_EQ(Seen(store), c.seen);
    for (const auto& r : store.Requests()) EXPECT_EQ(r.Header("X-Experience-API-Version"), "1.0.3");
    EXPECT_EQ(log.Count("Training records sent: 1 (held by the store already)"), 2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "asking the store about 1"));
    EXPECT_EQ(log.Contains(eng::LogLevel::Warn, "asking the store about 1, sending the others again"), c.othersAgain);
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "refused"));
    EXPECT_EQ(sender->BackoffSeconds(), 0);
  }
}

// One statement of a full batch is held by the store as another statement,
// or the credentials may not read it back: that one stays in the outbox,
// logged, and every other goes, in a few requests; later statements are not
// held up, and the next start tries it once more.
TEST_F(SenderTest, AStatementTheStoreHoldsDifferentlyOrWillNotShowStaysAsideAndTheRestGo) {
  struct Case {
    const char* name;
    bool mayRead;
    bool named;
    std::string why;
  };
  const Case cases[] = {
      {"held differently", true, true, "HTTP 409, the store holds another statement with this id"},
      {"held differently, not named", true, false, "HTTP 409, the store holds another statement with this id"},
      {"write-only credentials", false, true, "HTTP 409, and the store does not let it be checked (HTTP 403)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(aed::OutboxPath(dir.str()));
    log.Clear();
    LrsServer store({"/xapi", "kiosk", "pw", 0, c.mayRead});
    store.NameConflicts(c.named);
    std::string kept;
    for (int n = 1; n <= 50; ++n) {
      const std::string line = Append(Statement(n));
      if (n == 17) kept = line;
    }
    json other = Statement(17, "failed");
    store.Keep(other);
    Restart(store.Endpoint(), "kiosk", "pw");
    ASSERT_TRUE(RunUntil([&] { return Outbox() == kept; })) << Outbox().size();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(store.Statements().size(), 50u);
    EXPECT_EQ(store.Statements().front(), other);  // the store's own is left as it was
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Training record refused by the store (" + c.why + "): statement " +
                                                       IdOf(17) + " stays in the outbox"));
    EXPECT_FALSE(log.Contains("held by the store already"));
    const std::vector<std::string> seen = Seen(store);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& r) { return r.starts_with("GET"); }), 1);
    EXPECT_LE(seen.size(), c.named ? 3u : 16u) << ::testing::PrintToString(seen);
    EXPECT_EQ(sender->BackoffSeconds(), 0);

    const std::string later = Append(Statement(51));
    ASSERT_TRUE(RunUntil([&] { return Outbox() == kept; }));
    EXPECT_EQ(store.Statements().size(), 51u);
    EXPECT_EQ(Outbox(), kept);

    const size_t before = store.Requests().size();
    Restart(store.Endpoint(), "kiosk", "pw");
    ASSERT_TRUE(RunUntil([&] { return store.Requests().size() == before + 2; }));
    ASSERT_TRUE(Settle());
    Frames(10);
    EXPECT_EQ(store.Requests().size(), before + 2);  // a POST and a GET, once
    EXPECT_EQ(Outbox(), kept);
  }
}

// A batch the store refuses as malformed is sent one by one; the statement
// it refuses alone stays in the outbox, blocks nothing, is not sent again
// in this run and is at the next start.
TEST_F(SenderTest, AStatementRefusedAloneStaysInTheOutboxUntilTheNextStart) {
  LrsServer store;
  json broken = Statement(2);
  // Without the verb's id the store answers 400, but the statement keeps its own id, by which the
  // log message names it.
  broken["verb"].erase("id");
  Append(Statement(1));
  const std::string brokenLine = Append(broken);
  Append(Statement(3));
  Start(store.Endpoint());
  ASSERT_TRUE(RunUntil([&] { return Outbox() == brokenLine; }));
  ASSERT_TRUE(Settle());
  // 30 frames are 3 s of engine time, more than the first back-off of 2 s, so a retry scheduled by
  // mistake would show up as a further POST.
  Frames(30);
  EXPECT_EQ(store.Statements(), (std::vector<json>{Statement(1), Statement(3)}));
  std::vector<int> statuses;
  for (const auto& r : Posts(store)) statuses.push_back(r.status);
  // The batch of three is refused, then 1, 2 and 3 go alone and only the second is refused again.
  EXPECT_EQ(statuses, (std::vector<int>{400, 200, 400, 200}));
  EXPECT_EQ(log.Count("Training record refused by the store (HTTP 400): statement " + IdOf(2) +
                      " stays in the outbox and is tried again at the next start"),
            1);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused by the store (HTTP 400)"));
  EXPECT_EQ(sender->BackoffSeconds(), 0);

  const std::string endpoint = store.Endpoint();
  Restart(endpoint);
  // Four POSTs came from the first run, so the fifth is the new start's attempt at the line left
  // behind.
  ASSERT_TRUE(RunUntil([&] { return Posts(store).size() == 5; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(json::parse(Posts(store).back().body), json::array({broken}));
  EXPECT_EQ(Outbox(), brokenLine);
}

// A 409 for a statement the store then says it does not hold (404), or holds
// under another statement, is a refusal of that statement alone: it stays,
// and the others go on.
TEST_F(SenderTest, AConflictTheStoreCannotBackStaysInTheOutbox) {
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another statement" : "404");
    // The round before leaves its refused statement in the file, and that line would upset the
    // comparison with `second`.
    std::filesystem::remove(aed::OutboxPath(dir.str()));
    log.Clear();
    LoopbackServer server([&](httplib::Server& s, LoopbackServer&) {
      s.Post("/xapi/statements", [](const httplib::Request& req, httplib::Response& res) {
        const json sent = json::parse(req.body);
        // A search of the body matches statement 2 both in the batch and alone. The batch is thus
        // refused first, and of the single sends only this one is.
        if (req.body.find(IdOf(2)) != std::string::npos) {
          res.status = 409;
          return;
        }
        json ids = json::array();
        for (const json& st : sent) ids.push_back(st["id"]);
        res.set_content(ids.dump(), "application/json");
      });
      s.Get("/xapi/statements", [another](const httplib::Request&, httplib::Response& res) {
        // Statement 9 is never appended, so its id differs from whichever one was asked for.
        if (another)
          res.set_content(Statement(9).dump(), "application/json");
        else
          res.status = 404;
      });
    });
    Append(Statement(1));
    const std::string second = Append(Statement(2));
    Append(Statement(3));
    Restart(server.Url("/xapi"));
    ASSERT_TRUE(RunUntil([&] { return Outbox() == second; }));
    ASSERT_TRUE(Settle());
    const std::string why = another ? "HTTP 409, the store holds another statement with this id"
                                    : "HTTP 409, yet the store does not hold it";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Training record refused by the store (" + why + "): statement " +
                                                       IdOf(2) + " stays in the outbox"));
    // The store gives the same wrong copy for 1 and 3, yet a single refusal is logged: a mismatch
    // after the batch only means that the statement is sent alone, and those two are then
    // accepted.
    EXPECT_EQ(log.Count("holds another statement"), another ? 1 : 0);
    EXPECT_EQ(sender->BackoffSeconds(), 0);
  }
}

// A store that fails or is not there: the outbox stays as it is, each retry
// waits twice as long, a new statement or a new start sends at once, and the
// statements go once the store is back.
TEST_F(SenderTest, FailuresBackOffAndLeaveTheOutboxUntouched) {
  for (const bool down : {false, true}) {
    SCOPED_TRACE(down ? "not listening" : "503");
    log.Clear();
    LrsServer store;
    // Read before the store goes down and used again once it is up, so the store has to return at
    // the same address.
    const std::string endpoint = store.Endpoint();
    std::filesystem::remove(aed::OutboxPath(dir.str()));
    std::string outbox = Append(Statement(1));
    outbox += Append(Statement(2));
    down ? store.Down() : store.FailWith(503);
    Restart(endpoint);

    ASSERT_TRUE(Settle());
    EXPECT_EQ(sender->BackoffSeconds(), 2);
    // With nobody listening there is no HTTP status and the reason is the HTTP client's own
    // wording, so only the end of the message is compared.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, down ? "): will retry in 2 s" : "(HTTP 503): will retry in 2 s"));
    const size_t tries = store.Requests().size();
    Frames(18);  // 1.8 s: still waiting
    EXPECT_FALSE(sender->Busy());
    // A store that is down records no requests, so in that round the count cannot change and
    // Busy() is what tells.
    EXPECT_EQ(store.Requests().size(), tries);
    ASSERT_TRUE(RunUntil([&] { return sender->BackoffSeconds() == 4; }));
    ASSERT_TRUE(RunUntil([&] { return sender->BackoffSeconds() == 8; }));
    EXPECT_TRUE(log.Contains("will retry in 8 s"));
    EXPECT_EQ(Outbox(), outbox);

    // A new statement does not wait for the back-off.
    const std::string third = Append(Statement(3));
    // One frame is 0.1 s, far inside the 8 s wait, so a request in flight now can only be due to
    // the new statement. Its failure still doubles the wait, from 8 s to 16 s.
    Frame();
    EXPECT_TRUE(sender->Busy());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sender->BackoffSeconds(), 16);
    EXPECT_EQ(Outbox(), outbox + third);

    // Back up: a new start sends at once, without the 16 s.
    down ? (void)store.Up() : store.FailWith(0);
    Restart(endpoint);
    // Sent on the first frame (how long the answer takes is the machine's).
    Frame();
    EXPECT_TRUE(sender->Busy());
    ASSERT_TRUE(RunUntil([&] { return Outbox().empty(); }));
    EXPECT_EQ(store.Statements().size(), 3u);
  }
}

TEST_F(SenderTest, BackOffStopsAtFiveMinutes) {
  LrsServer store;
  store.FailWith(500);
  Append(Statement(1));
  Start(store.Endpoint());
  std::vector<double> waits;
  while (waits.size() < 10) {
    // One message is logged per failure, so a count above the number of waits collected means the
    // next failure has happened and BackoffSeconds() is the new wait.
    ASSERT_TRUE(RunUntil([&] { return log.Count("will retry in") > static_cast<int>(waits.size()); }));
    waits.push_back(sender->BackoffSeconds());
    // Even 300 s then takes one long tick instead of 3000 frames. The last 0.1 s is left to the
    // ordinary frames of RunUntil, which also give the network its real time.
    engine->Tick(waits.back() - 0.1);  // most of the wait in one frame
  }
  // Doubling 256 would give 512, which is cut to 300 and stays there.
  EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
}

// Answers that are not what a store says: nothing leaves the outbox.
TEST_F(SenderTest, AnswersThatAreNotListsOfIdsAreFailures) {
  // The handler reads the answer and status on a server thread while the test changes them between
  // cases, hence the lock. They are declared before the server so that they outlive it.
  std::mutex mutex;
  std::string answer;
  int status = 200;
  LoopbackServer server([&](httplib::Server& s, LoopbackServer&) {
    s.Post("/xapi/statements", [&](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      res.status = status;
      res.set_content(answer, "application/json");
    });
  });
  std::string outbox = Append(Statement(1));
  outbox += Append(Statement(2));
  struct Case {
    int status;
    std::string body;
    std::string reason;
  };
  // The second case names statement 1 correctly but has a number beside it, and the whole list is
  // rejected. The 4096-character id is a well-formed list, so only its size can fail it. 204 is a
  // success code in HTTP, yet without a list of ids it confirms nothing.
  const Case cases[] = {
      {200, R"({"ids":["x"]})", "the store's answer is not a list of statement ids"},
      {200, "[\"" + IdOf(1) + "\",3]", "the store's answer is not a list of statement ids"},
      {200, "not json", "the store's answer is not a list of statement ids"},
      {200, R"(["someone-else"])", "the store's answer names none of them"},
      {200, "[\"" + std::string(4096, 'x') + "\"]", "longer than 1024 bytes"},
      {204, "", "HTTP 204"},
      {401, "", "HTTP 401, the store refused the credentials"},
  };
  Start(server.Url("/xapi"));
  sender->limits.maxAnswerBytes = 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    {
      std::lock_guard<std::mutex> lock(mutex);
      answer = c.body;
      status = c.status;
    }
    log.Clear();
    // Sends without waiting for the back-off that the failed case before has left.
    sender->SendNow();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, c.reason)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_EQ(Outbox(), outbox);
  }
  // Only the named ids leave.
  {
    std::lock_guard<std::mutex> lock(mutex);
    answer = "[\"" + IdOf(2) + "\"]";
    status = 200;
  }
  sender->SendNow();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(log.Contains("Training records sent: 1, 1 not in the store's answer stay in the outbox"));
  EXPECT_EQ(Outbox(), Statement(1).dump() + "\n");
}

// A store that trickles its answer a byte at a time, never quiet for the
// time-out: the floor on the speed or the deadline ends the request, which
// fails and backs off as any failure does, the outbox untouched.
TEST_F(SenderTest, AStoreTricklingItsAnswerFailsAtTheFloorOrTheDeadline) {
  LoopbackServer server([](httplib::Server& s, LoopbackServer& self) {
    s.Post("/xapi/statements", [&self](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/json", [&self](size_t offset, size_t, httplib::DataSink& sink) {
        self.Hold(0.2);
        return !self.released() && sink.write(offset == 0 ? "[" : " ", 1);
      });
    });
  });
  const std::string outbox = Append(Statement(1));
  struct Case {
    const char* name;
    long long minBytesPerSecond;
    double deadlineSeconds;
  };
  const Case cases[] = {{"below the floor", 100, 0}, {"past the deadline", 0, 1.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Restart(server.Url("/xapi"));
    sender->limits.minBytesPerSecond = c.minBytesPerSecond;
    sender->limits.lowSpeedSeconds = 1;
    sender->limits.deadlineSeconds = c.deadlineSeconds;
    ASSERT_TRUE(Settle()) << "the trickle held the sender";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "will retry in 2 s"));
    EXPECT_EQ(Outbox(), outbox);
  }
}

// A statement id goes into the query escaped, and the store's copy must be
// that statement for it to count as held.
TEST_F(SenderTest, AConflictAsksForTheIdEscaped) {
  std::mutex mutex;
  std::vector<std::string> asked;
  LoopbackServer server([&](httplib::Server& s, LoopbackServer&) {
    s.Post("/xapi/statements", [](const httplib::Request&, httplib::Response& res) { res.status = 409; });
    s.Get("/xapi/statements", [&](const httplib::Request& req, httplib::Response& res) {
      const std::string id = req.get_param_value("statementId");
      std::lock_guard<std::mutex> lock(mutex);
      asked.push_back(id);
      res.set_content(json{{"id", id == "a b&c=d/é" ? id : "other"}}.dump(), "application/json");
    });
  });
  Append(json{{"id", "a b&c=d/é"}});
  const std::string other = Append(json{{"id", "x+y"}});
  Start(server.Url("/xapi"));
  ASSERT_TRUE(RunUntil([&] { return log.Contains("Training record refused by the store"); }));
  EXPECT_EQ(asked, (std::vector<std::string>{"a b&c=d/é", "x+y"}));
  EXPECT_TRUE(log.Contains("Training records sent: 1 (held by the store already)"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "holds another statement with this id): statement x+y"));
  EXPECT_EQ(Outbox(), other);
}

TEST_F(SenderTest, WithoutAStoreNothingIsSentAndWaitingAllocatesNothing) {
  Append(Statement(1));
  Start("");
  Frames(5);
  EXPECT_FALSE(sender->Busy());
  EXPECT_FALSE(sender->enabled());

  // A negative count means that allocations are not tracked. The skip comes after the checks
  // above, so those run in such builds too.
  if (render_test::Allocations() < 0) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
  LrsServer store;
  Restart(store.Endpoint());
  ASSERT_TRUE(RunUntil([&] { return Outbox().empty(); }));
  // Lets the sender finish its round and fall idle, so the work of the delivery is not counted.
  Frames(3);
  long long before = render_test::Allocations();
  Frames(30);  // idle: an empty outbox watched
  EXPECT_EQ(render_test::Allocations() - before, 0);

  store.FailWith(503);
  Append(Statement(2));
  ASSERT_TRUE(RunUntil([&] { return sender->BackoffSeconds() > 0; }));
  before = render_test::Allocations();
  // 1.5 s in all, so no retry starts inside the measured frames.
  Frames(15);  // inside the 2 s back-off
  EXPECT_EQ(render_test::Allocations() - before, 0);
  EXPECT_FALSE(sender->Busy());
}

}  // namespace
