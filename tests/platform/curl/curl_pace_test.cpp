// Covers src/platform/curl/curl_http_client.cpp.
// Servers that trickle bytes just often enough to beat the time-out: the
// floor on the speed and the deadline end such requests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/http.h"
#include "platform/curl/curl_http_client.h"
#include "poll_until_done.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::ContentServer;
using testsupport::Pattern;
using testsupport::ServedFile;

namespace {

// A server on 127.0.0.1 that answers each connection with the start of a
// header block and then one more header line every `pause`, never ending it.
class HeaderTrickleServer {
 public:
  explicit HeaderTrickleServer(std::chrono::milliseconds pause) : pause_(pause) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HeaderTrickleServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listen_);
  }
  bool ok() const { return port_ > 0; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void Serve() {
    pollfd p{listen_, POLLIN, 0};
    while (!stop_ && ::poll(&p, 1, 20) >= 0) {
      if (!(p.revents & POLLIN)) continue;
      const int c = ::accept(listen_, nullptr, nullptr);
      if (c < 0) continue;
      const std::string start = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n";
      const std::string line = "X-Slow: x\r\n";
      bool open = ::send(c, start.data(), start.size(), MSG_NOSIGNAL) > 0;
      while (open && !stop_) {
        const auto next = Clock::now() + pause_;
        while (!stop_ && Clock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        open = ::send(c, line.data(), line.size(), MSG_NOSIGNAL) > 0;
      }
      ::close(c);
    }
  }

  std::chrono::milliseconds pause_;
  int listen_ = -1;
  int port_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class CurlPaceTest : public ::testing::Test {
 protected:
  // Polls as a frame loop would, for at most `limit` seconds.
  bool PollUntilDone(eng::HttpRequest& r) { return curltest::PollUntilDone(client, r); }

  testsupport::TempDir dir{"pace"};
  plat::CurlHttpClient client;
};

// A body trickling one byte at a time, never quiet for the time-out: below
// the floor on the speed, or past the deadline, it fails as a timed-out
// download does, its ".part" kept for the next download to continue.
TEST_F(CurlPaceTest, ATrickleEndsAtTheSpeedFloorOrTheDeadline) {
  ContentServer server;
  ASSERT_TRUE(server.ok());
  ServedFile trickle{Pattern(4096), 200, true, std::string::npos, 0, 1, 0.2};
  trickle.etag = "\"t1\"";
  server.Put("/trickle.mp4", trickle);

  struct Case {
    const char* name;
    long long minBytesPerSecond;
    double lowSpeedSeconds;
    double deadlineSeconds;
  };
  const Case cases[] = {
      {"below the floor", 1000, 1, 0},
      {"past the deadline", 0, 0, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.At(std::string(c.name) + ".mp4");
    eng::HttpOptions options(5, target);
    options.minBytesPerSecond = c.minBytesPerSecond;
    options.lowSpeedSeconds = c.lowSpeedSeconds;
    options.deadlineSeconds = c.deadlineSeconds;
    auto r = client.Get(server.BaseUrl() + "trickle.mp4", options);
    ASSERT_TRUE(PollUntilDone(*r)) << "the trickle held the request";
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->Failure(), eng::HttpFailure::Transfer) << r->Error();
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_FALSE(r->Error().empty());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::exists(target + ".part")) << "a good answer cut short is kept to be continued";
    EXPECT_TRUE(fs::exists(target + ".part.meta"));
  }
}

// The header block of a HEAD trickling in: only the deadline ends it.
TEST_F(CurlPaceTest, AHeadWhoseHeadersTrickleEndsAtItsDeadline) {
  HeaderTrickleServer server(std::chrono::milliseconds(200));
  ASSERT_TRUE(server.ok());
  eng::HttpOptions options(5);
  options.deadlineSeconds = 1;
  auto r = client.Head(server.Url("/v.mp4"), options);
  ASSERT_TRUE(PollUntilDone(*r)) << "the trickle held the request";
  EXPECT_EQ(r->State(), eng::HttpState::Failed);
  EXPECT_EQ(r->Failure(), eng::HttpFailure::Transfer) << r->Error();
}

// A server that keeps up is not cut by the floor or the deadline.
TEST_F(CurlPaceTest, ABodyFasterThanTheFloorArrivesWhole) {
  ContentServer server;
  ASSERT_TRUE(server.ok());
  const std::string body = Pattern(16 * 64 * 1024);
  server.Put("/steady.mp4", {body, 200, true, std::string::npos, 0, 64 * 1024, 0.05});
  eng::HttpOptions options(5, dir.At("steady.mp4"));
  options.minBytesPerSecond = 1000;
  options.lowSpeedSeconds = 1;
  options.deadlineSeconds = 15;
  auto r = client.Get(server.BaseUrl() + "steady.mp4", options);
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(testsupport::ReadFile(dir.At("steady.mp4")), body);
}

}  // namespace
