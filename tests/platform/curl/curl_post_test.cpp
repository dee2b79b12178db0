/*
 * Checks the curl client's POST, and the request headers on GET, against an HTTP server running
 * inside the test process. Each test registers handlers that answer in a fixed way, sends requests
 * through the client and polls until they are done. Where the request itself matters, the handler
 * records what arrived, and the test compares that record with what it sent. Handlers run on the
 * server's threads while the test polls on its own, so what they share is locked or atomic.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/http.h"
#include "platform/curl/curl_http_client.h"
#include "support/loopback_server.h"

using Clock = std::chrono::steady_clock;

namespace {

using testsupport::LoopbackServer;

// What a POST handler of the test server saw.
struct Arrival {
  // The GET test stores the decoded statementId here, as its request has no body.
  std::string body;
  std::string contentType;
  std::string authorization;
  // The value of X-Experience-API-Version.
  std::string custom;
  // Empty when the request had no Expect header.
  std::string expect;
};

class CurlPostTest : public ::testing::Test {
 protected:
  // Returns false when the limit, in seconds, passes first, so callers assert on the result before
  // they read the answer.
  bool PollUntilDone(eng::HttpRequest& r, double limit = 20) {
    auto end = Clock::now() + std::chrono::duration<double>(limit);
    while (!r.IsDone() && Clock::now() < end) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r.IsDone();
  }

  // Copies under the lock, so the checks can read the records without holding it.
  std::vector<Arrival> Arrivals() {
    std::lock_guard<std::mutex> lock(mutex);
    return arrivals;
  }

  std::mutex mutex;
  std::vector<Arrival> arrivals;
  plat::CurlHttpClient client;
};

TEST_F(CurlPostTest, BodyAndHeadersArriveAndTheAnswerIsRead) {
  // The server is a local of the test, so it is destroyed before the fixture's mutex and arrivals,
  // which its handlers reach through this.
  LoopbackServer server([this](httplib::Server& s, LoopbackServer&) {
    s.Post("/xapi/statements", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      arrivals.push_back({req.body, req.get_header_value("Content-Type"), req.get_header_value("Authorization"),
                          req.get_header_value("X-Experience-API-Version"), req.get_header_value("Expect")});
      res.set_content(R"(["a","b"])", "application/json");
    });
  });
  ASSERT_TRUE(server.ok());
  // Large enough that a client waiting for "100 Continue" would show it, with
  // a NUL and a line break that must arrive as they are.
  std::string body = "[" + std::string(200 * 1024, 'x') + "]";
  // Code that took the body for a C string would send just the 10 bytes before this NUL.
  body[10] = '\0';
  body[11] = '\n';
  eng::HttpOptions options(5);
  options.requestHeaders.Add("Content-Type", "application/json");
  options.requestHeaders.Add("X-Experience-API-Version", "1.0.3");
  options.requestHeaders.Add("Authorization", "Basic dTpw");
  // The limit counts the answer, not what is sent: the request body has 204802 bytes and still
  // passes, and the answer has 9.
  options.maxBodyBytes = 1024;
  const auto started = Clock::now();
  auto r = client.Post(server.Url("/xapi/statements"), body, options);
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->Method(), eng::HttpMethod::Post);
  EXPECT_EQ(r->ResponseCode(), 200);
  EXPECT_EQ(r->Body(), R"(["a","b"])");
  // Asked for in lower case although the server sends Content-Type, so the lookup must ignore
  // case.
  EXPECT_EQ(r->Header("content-type").value_or(""), "application/json");
  // Far below the second a client loses waiting for "100 Continue".
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 0.9);

  const std::vector<Arrival> seen = Arrivals();
  // Exactly one arrival also shows that the client did not send the POST twice.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, body);
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].authorization, "Basic dTpw");
  EXPECT_EQ(seen[0].custom, "1.0.3");
  EXPECT_EQ(seen[0].expect, "");
}

TEST_F(CurlPostTest, GetCarriesTheRequestHeadersToo) {
  LoopbackServer server([this](httplib::Server& s, LoopbackServer&) {
    s.Get("/xapi/statements", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      // The two fields this test does not check are left empty.
      arrivals.push_back({req.get_param_value("statementId"), "", req.get_header_value("Authorization"),
                          req.get_header_value("X-Experience-API-Version"), ""});
      res.set_content("{}", "application/json");
    });
  });
  eng::HttpOptions options(5);
  options.requestHeaders.Add("Authorization", "Basic dTpw");
  options.requestHeaders.Add("X-Experience-API-Version", "1.0.3");
  auto r = client.Get(server.Url("/xapi/statements?statementId=a%20b"), options);
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  const std::vector<Arrival> seen = Arrivals();
  ASSERT_EQ(seen.size(), 1u);
  // The server decodes %20 once, so a space here means that the client passed the escaped URL on
  // without escaping it again.
  EXPECT_EQ(seen[0].body, "a b");
  EXPECT_EQ(seen[0].authorization, "Basic dTpw");
  EXPECT_EQ(seen[0].custom, "1.0.3");
}

// An error answer fails with its code and keeps its body for the caller; a
// redirect is not followed (the body would be lost or sent elsewhere); no
// answer, an answer past the limit, and headers that would smuggle in more
// lines each fail with the kind that says so.
TEST_F(CurlPostTest, FailuresAreReported) {
  // Raised on a server thread and read on the test's thread, hence atomic.
  std::atomic<int> redirected{0};
  LoopbackServer server([&redirected](httplib::Server& s, LoopbackServer& self) {
    s.Post("/bad", [](const httplib::Request&, httplib::Response& res) {
      res.status = 400;
      res.set_content(R"({"error":"malformed"})", "application/json");
    });
    // 307 asks for the same method and body at the new address, so a client that followed it would
    // post to /elsewhere and raise the counter.
    s.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/elsewhere", 307); });
    s.Post("/elsewhere", [&redirected](const httplib::Request&, httplib::Response& res) {
      ++redirected;
      res.set_content("[]", "application/json");
    });
    s.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "application/json");
    });
    // Holds the answer back beyond the 0.5 given to each request, so the client gives up before
    // any status arrives.
    s.Post("/stall", [&self](const httplib::Request&, httplib::Response& res) {
      self.Hold(15);
      res.set_content("[]", "application/json");
    });
  });
  ASSERT_TRUE(server.ok());
  struct Case {
    const char* name;
    std::string url;
    long code;
    eng::HttpFailure failure;
    // The default lets the rows that need no extra headers leave this out.
    eng::HttpHeaders headers = {};
  };
  eng::HttpHeaders injected;
  // Written out as it is, the line break would end this header and make X-Injected a header of its
  // own.
  injected.Add("X-Experience-API-Version", "1.0.3\r\nX-Injected: yes");
  eng::HttpHeaders badName;
  badName.Add("Bad Name", "x");
  // Code 0 means that no status was received. The last two rows use /bad, which would answer 400,
  // so a 0 there shows that the bad header stopped the request before any answer. The oversized
  // answer still has code 200 because the status comes ahead of the body.
  const Case cases[] = {
      {"400", server.Url("/bad"), 400, eng::HttpFailure::Status},
      {"redirect", server.Url("/moved"), 307, eng::HttpFailure::Status},
      {"nothing listens", "http://127.0.0.1:1/x", 0, eng::HttpFailure::Transfer},
      {"answer too large", server.Url("/huge"), 200, eng::HttpFailure::BodyTooLarge},
      {"time-out", server.Url("/stall"), 0, eng::HttpFailure::Transfer},
      {"line break in a value", server.Url("/bad"), 0, eng::HttpFailure::Transfer, injected},
      {"space in a name", server.Url("/bad"), 0, eng::HttpFailure::Transfer, badName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::HttpOptions options(0.5);
    // A quarter of the 64 KB that /huge sends, and ample for the other answers.
    options.maxBodyBytes = 16 * 1024;
    options.requestHeaders = c.headers;
    auto r = client.Post(c.url, "[]", options);
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->ResponseCode(), c.code);
    EXPECT_EQ(r->Failure(), c.failure) << r->Error();
    EXPECT_FALSE(r->Error().empty());
    // Of the failures, just this one has its body compared: the error text in it must reach the
    // caller.
    if (c.code == 400) {
      EXPECT_EQ(r->Body(), R"({"error":"malformed"})");
    }
  }
  EXPECT_EQ(redirected, 0);
}

}  // namespace
