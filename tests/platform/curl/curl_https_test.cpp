// Covers src/platform/curl/curl_http_client.cpp.
// An https server on loopback with a certificate made for the test.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/http.h"
#include "platform/curl/curl_http_client.h"
#include "poll_until_done.h"
#include "support/loopback_server.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::LoopbackServer;

namespace {

// Checks how the client treats redirects that start on https, using a TLS server and a plain HTTP
// server side by side on loopback. SetUp makes a self-signed certificate, starts the TLS server on
// a thread of its own and hands the same certificate to the client as the one to verify against.
// The plain server counts its hits, which shows whether a refused redirect still caused a request.
class CurlHttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ProcessOptions quick;
    quick.timeoutSeconds = 60;
    // -nodes leaves the key without a passphrase, so the server can load it unattended. The
    // subjectAltName carries the IP address that Url() uses, which verification compares with the
    // host.
    const testsupport::ProcessResult made = testsupport::RunProcess(
        {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
         "subjectAltName=IP:127.0.0.1", "-keyout", dir.At("key.pem"), "-out", dir.At("cert.pem")},
        quick);
    // Returns before the thread exists; TearDown still runs and allows for that.
    if (made.status != 0) GTEST_SKIP() << "openssl cannot make a test certificate: " << made.err;
    server = std::make_unique<httplib::SSLServer>(dir.At("cert.pem").c_str(), dir.At("key.pem").c_str());
    ASSERT_TRUE(server->is_valid());
    server->Get("/file.mp4",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("over https", "video/mp4"); });
    server->Get("/moved.mp4", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file.mp4"); });
    server->Get("/down.mp4",
                [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain.Url("/file.mp4")); });
    // Closes each connection after one request, so no idle one delays the stop.
    server->set_keep_alive_max_count(1);
    // Binding before the thread starts makes the port known here and lets early connections queue.
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server->listen_after_bind(); });
    client = std::make_unique<plat::CurlHttpClient>(dir.At("cert.pem"));
  }
  void TearDown() override {
    client.reset();
    if (!thread.joinable()) return;
    // stop() has no effect on a server that is not running yet, and join would then wait for ever.
    // Waits about 5 seconds at most.
    for (int i = 0; i < 5000 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server->stop();
    thread.join();
  }

  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port) + path; }
  bool PollUntilDone(eng::HttpRequest& r) { return curltest::PollUntilDone(*client, r); }

  testsupport::TempDir dir{"https"};
  // Declared before `plain`, so the counter outlives the handler that raises it.
  std::atomic<int> plainHits{0};
  LoopbackServer plain{[this](httplib::Server& s, LoopbackServer&) {
    s.Get("/file.mp4", [this](const httplib::Request&, httplib::Response& res) {
      ++plainHits;
      res.set_content("over plain http", "video/mp4");
    });
  }};
  std::unique_ptr<httplib::SSLServer> server;
  int port = -1;
  std::thread thread;
  std::unique_ptr<plat::CurlHttpClient> client;
};

// A redirect within https is followed; one down to plain http is refused
// with a reason, nothing is asked of the plain server and nothing is stored.
TEST_F(CurlHttpsTest, ARedirectFromHttpsToPlainHttpIsRefused) {
  auto moved = client->Get(Url("/moved.mp4"), {5, dir.At("moved.mp4")});
  ASSERT_TRUE(PollUntilDone(*moved));
  EXPECT_TRUE(moved->Succeeded()) << moved->Error();
  EXPECT_EQ(testsupport::ReadFile(dir.At("moved.mp4")), "over https");

  // Both methods must refuse the step down; a HEAD that followed it would report the size of a
  // file fetched without TLS.
  for (const eng::HttpMethod method : {eng::HttpMethod::Head, eng::HttpMethod::Get}) {
    SCOPED_TRACE(method == eng::HttpMethod::Head ? "HEAD" : "GET");
    auto down = client->Send(method, Url("/down.mp4"), {5, dir.At("down.mp4")});
    ASSERT_TRUE(PollUntilDone(*down));
    EXPECT_EQ(down->State(), eng::HttpState::Failed);
    EXPECT_EQ(down->Failure(), eng::HttpFailure::Transfer);
    EXPECT_NE(down->Error().find("redirected an https address to plain http"), std::string::npos) << down->Error();
    EXPECT_FALSE(fs::exists(dir.At("down.mp4")));
    EXPECT_FALSE(fs::exists(dir.At("down.mp4.part")));
  }
  // Has to come before the direct request below, which raises the counter itself.
  EXPECT_EQ(plainHits, 0);
  // Over plain http to begin with, the same server is reached.
  auto direct = client->Get(plain.Url("/file.mp4"));
  ASSERT_TRUE(PollUntilDone(*direct));
  EXPECT_TRUE(direct->Succeeded()) << direct->Error();
}

}  // namespace
