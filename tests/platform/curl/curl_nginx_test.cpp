// Covers src/platform/curl/curl_http_client.cpp.
// The curl client against a production HTTP server: nginx, started on a free
// loopback port with its own configuration, logs and temporary folders in the
// test's folder (no root needed), serving the sample content.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/http.h"
#include "platform/curl/curl_http_client.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::ReadFile;

namespace {

// Handed to the content tool as the only item to make; the tests build the served names from it
// too, so changing it changes both together.
const char* kStem = "ExtraOspedaliero_Zoll_en";

// The first path that exists and may be executed wins. An empty string means that nginx is absent,
// which SetUpTestSuite and SetUp each check before using the server.
std::string FindNginx() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
    if (::access(path, X_OK) == 0) return path;
  return {};
}

// Binding with the port left at 0 makes the kernel pick a free one, and getsockname reads back
// which. The socket is closed before returning so that nginx can bind the number itself; -1 tells
// that either call failed.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// A connect succeeds only once something listens on the port, so this serves as the readiness
// check; the connection is closed again without sending a request.
bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// One nginx on `port` serving `root`; `rateLimit` (e.g. "64k") paces every answer.
class Nginx {
 public:
  Nginx(const std::string& binary, const fs::path& dir, const fs::path& root, int port, const std::string& rateLimit) {
    fs::create_directories(dir / "temp");
    const std::string d = dir.string();
    // With no daemon and no master process, nginx stays the very process that was started, so
    // stopping that process stops the server. The stream is a temporary: it is flushed and closed
    // at the end of this statement, before nginx reads the file.
    std::ofstream(dir / "nginx.conf") << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
                                      << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
                                      << "events { worker_connections 64; }\nhttp {\n"
                                      << "  log_format ranges '$request_method $uri $status $http_range';\n"
                                      << "  access_log " << d << "/access.log ranges;\n"
                                      << "  client_body_temp_path " << d << "/temp/body;\n"
                                      << "  proxy_temp_path " << d << "/temp/proxy;\n"
                                      << "  fastcgi_temp_path " << d << "/temp/fastcgi;\n"
                                      << "  uwsgi_temp_path " << d << "/temp/uwsgi;\n"
                                      << "  scgi_temp_path " << d << "/temp/scgi;\n"
                                      << "  types { video/mp4 mp4; text/plain txt; application/zip zip; }\n"
                                      << "  default_type application/octet-stream;\n"
                                      << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root.string()
                                      << ";\n"
                                      << (rateLimit.empty() ? "" : "    limit_rate " + rateLimit + ";\n") << "  }\n}\n";
    // The error log is also given with -e, because nginx may have something to report before it
    // has read the error_log line of the configuration.
    process_ = std::make_unique<testsupport::BackgroundProcess>(
        std::vector<std::string>{binary, "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"});
    // At most 500 tries with 10 ms between them, about 5 seconds. If nginx never accepts, up_
    // stays false and Start fails the test with the error log.
    for (int i = 0; i < 500 && !up_; ++i) {
      up_ = Accepts(port);
      if (!up_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool up() const { return up_; }
  void Stop() { process_->Stop(); }

 private:
  std::unique_ptr<testsupport::BackgroundProcess> process_;
  bool up_ = false;
};

// The sample content is made once for the suite, while each test gets its own folder, port, server
// and client. SetUp starts an unpaced server; a test may call Start again for another pace or
// after a stop. Transfers advance through client.Poll() on the test's own thread.
class CurlNginxTest : public ::testing::Test {
 protected:
  // Without nginx nothing is made and content_ stays null; SetUp then skips before it looks at
  // content_.
  static void SetUpTestSuite() {
    if (FindNginx().empty()) return;
    content_ = new testsupport::TempDir("nginx-content");
    auto made =
        testsupport::RunProcess({AED360_CONTENT_TOOL, "sample", content_->str(), "--only", kStem, "--duration", "3"});
    ASSERT_EQ(made.status, 0) << made.err;
  }
  static void TearDownTestSuite() {
    delete content_;
    content_ = nullptr;
  }

  void SetUp() override {
    nginx_ = FindNginx();
    if (nginx_.empty()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
    ASSERT_NE(content_, nullptr);
    port_ = FreePort();
    Start("");
  }

  // The old server is let go before the new one is made, since both listen on port_. Keeping the
  // port keeps Url() the same, so a part stored before a restart still belongs to the address
  // asked afterwards.
  void Start(const std::string& rateLimit) {
    server_.reset();
    server_ = std::make_unique<Nginx>(nginx_, dir.path() / "nginx", content_->path(), port_, rateLimit);
    ASSERT_TRUE(server_->up()) << ReadFile(dir.At("nginx/error.log"));
  }

  std::string Url(const std::string& name) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + name; }
  std::string Served(const std::string& name) const { return ReadFile(content_->path() / name); }

  // The state is read once more after the loop, so a request that finishes in the last poll before
  // the 30 seconds are up still counts as done.
  bool PollUntilDone(eng::HttpRequest& r) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    while (!r.IsDone() && Clock::now() < end) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r.IsDone();
  }

  static inline testsupport::TempDir* content_ = nullptr;
  testsupport::TempDir dir{"nginx"};
  std::string nginx_;
  int port_ = -1;
  std::unique_ptr<Nginx> server_;
  // Declared last and therefore destroyed first, while the server and the folder it writes to
  // still exist.
  plat::CurlHttpClient client;
};

TEST_F(CurlNginxTest, HeadGivesTheSizesOfTheSampleFiles) {
  for (const std::string& name :
       {std::string(kStem) + ".mp4", std::string(kStem) + "_bookmarks.txt", std::string(kStem) + "_poi.txt",
        "android/" + std::string(kStem) + ".zip", std::string("version.txt")}) {
    SCOPED_TRACE(name);
    auto r = client.Head(Url(name), {10});
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    // The size announced by nginx is compared with the file on disk, so no length has to be
    // written into the test.
    EXPECT_EQ(r->Header("Content-Length"), std::to_string(fs::file_size(content_->path() / name)));
  }
  auto missing = client.Head(Url("nothing.mp4"), {10});
  ASSERT_TRUE(PollUntilDone(*missing));
  EXPECT_EQ(missing->ResponseCode(), 404);
}

TEST_F(CurlNginxTest, DownloadsTheSampleVideoWhole) {
  const std::string name = std::string(kStem) + ".mp4";
  const std::string target = dir.At("store/" + name);
  auto r = client.Get(Url(name), {10, target});
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(ReadFile(target), Served(name));
  EXPECT_FALSE(fs::exists(target + ".part"));
}

// The server goes away in the middle of the video; started again, it is
// asked only for the rest, and the stored video is its copy byte for byte.
TEST_F(CurlNginxTest, ACutDownloadIsContinuedWithARange) {
  const std::string name = std::string(kStem) + ".mp4";
  const std::string target = dir.At("store/" + name);
  const long long size = static_cast<long long>(fs::file_size(content_->path() / name));
  // At 32 KiB a second the 40 KiB awaited below take about a second, which leaves the rest of the
  // video outstanding when the server is stopped.
  Start("32k");
  auto cut = client.Get(Url(name), {10, target});
  const auto end = Clock::now() + std::chrono::seconds(20);
  // The loop also ends on a finished request or after 20 seconds; the assertion after it rules out
  // a video that was already whole, which would leave nothing to cut.
  while (cut->BytesReceived() < 40 * 1024 && !cut->IsDone() && Clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_FALSE(cut->IsDone()) << "the download ended before the cut";
  server_->Stop();
  ASSERT_TRUE(PollUntilDone(*cut));
  EXPECT_EQ(cut->State(), eng::HttpState::Failed);
  ASSERT_TRUE(fs::exists(target + ".part"));
  // Measured before the second download, which uses up the part. This size is the offset that the
  // next request has to ask for.
  const long long kept = static_cast<long long>(fs::file_size(target + ".part"));
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, size);

  Start("");
  auto rest = client.Get(Url(name), {10, target});
  ASSERT_TRUE(PollUntilDone(*rest));
  EXPECT_TRUE(rest->Succeeded()) << rest->Error();
  EXPECT_EQ(rest->ResponseCode(), 206);
  EXPECT_EQ(ReadFile(target), Served(name));
  EXPECT_FALSE(fs::exists(target + ".part"));
  // The log line follows the "ranges" format: method, path, status, then the Range header. With
  // 40960 bytes kept, the text looked for ends in "206 bytes=40960-", which proves that the server
  // was asked only for the rest.
  EXPECT_NE(ReadFile(dir.At("nginx/access.log")).find("GET /" + name + " 206 bytes=" + std::to_string(kept) + "-"),
            std::string::npos)
      << ReadFile(dir.At("nginx/access.log"));
}

}  // namespace
