// Covers tools/content/serve.cpp, mime_type.cpp and byte_range.cpp.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

// Runs the content tool's serve command as a separate process and checks its answers over real
// loopback sockets. ServeTest builds a small content tree with a secret file beside it, starts the
// server and reads the port from its first printed line; PageServeTest adds a page folder and
// starts the server again with it. Ordinary requests go through httplib, RawRequest writes bytes
// exactly as given, and SlowClients holds unfinished requests open. A test that needs other
// options calls Start again, which reads a new `port`, so clients have to be made after that call.
int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  ::close(fd);
  return -1;
}

// Clients that send the start of a request and then one more byte of its
// headers every `pause`, never finishing it, for as long as they live.
class SlowClients {
 public:
  SlowClients(int port, int count, std::chrono::milliseconds pause) {
    for (int i = 0; i < count; ++i) {
      const int fd = Connect(port);
      // A failed connection is left out instead of stored, so size() can be below `count`; a test
      // that relies on the number has to check it first.
      if (fd < 0) continue;
      // There is no blank line at the end, so the headers stay open and each later "x" only
      // lengthens the X-Slow value.
      const std::string start = "GET /version.txt HTTP/1.1\r\nHost: x\r\nX-Slow: ";
      ::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
      fds_.push_back(fd);
    }
    // The thread starts after `fds_` is complete, and the list does not change again until the
    // thread is joined. That is why both it and Dropped() can read the list without a lock.
    thread_ = std::thread([this, pause] {
      while (!stop_) {
        // MSG_NOSIGNAL matters because the server may already have closed the connection: a plain
        // send would then raise SIGPIPE and end the whole test program. MSG_DONTWAIT keeps one
        // full socket buffer from holding up the other clients.
        for (int fd : fds_) ::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        const auto next = std::chrono::steady_clock::now() + pause;
        // The pause is slept in steps of 5 ms so that the destructor does not have to sit out a
        // whole `pause` before the thread sees `stop_`.
        while (!stop_ && std::chrono::steady_clock::now() < next)
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  ~SlowClients() {
    // The order matters: the flag ends the loop, the join waits for the last send, and only then
    // are the sockets closed. Closing earlier would let the thread write to a descriptor number
    // that may already belong to something else.
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }
  size_t size() const { return fds_.size(); }
  // Clients whose connection the server has closed, waiting at most `seconds` for all.
  size_t Dropped(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A closed socket stays readable and recv keeps returning 0, so without this record one
    // dropped client would be counted again in every round.
    std::vector<bool> closed(fds_.size(), false);
    size_t n = 0;
    while (n < fds_.size() && std::chrono::steady_clock::now() < end) {
      for (size_t i = 0; i < fds_.size(); ++i) {
        if (closed[i]) continue;
        pollfd p{fds_[i], POLLIN, 0};
        char c;
        // poll with a zero time-out only asks, so an open, quiet client costs no waiting. recv
        // returning 0 is an orderly close and a negative result is a reset; both count as dropped.
        // If the server sends an answer before closing, one byte is taken per round, so an answer
        // of 100 bytes needs about 2 s of the 20 ms rounds before the close is seen.
        if (::poll(&p, 1, 0) > 0 && ::recv(fds_[i], &c, 1, MSG_DONTWAIT) <= 0) {
          closed[i] = true;
          ++n;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On time-out this is the number dropped so far, so callers compare it with the count they
    // expect.
    return n;
  }

 private:
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Sends the request exactly as written (a client library would tidy "../"
// away before sending) and returns the whole answer.
std::string RawRequest(int port, const std::string& request) {
  // The answer ends when the server closes the connection, so requests should carry "Connection:
  // close"; otherwise the last recv waits out the 5 s limit. An empty result means that no
  // connection was made, the request was not sent whole, or nothing came back.
  const int fd = Connect(port);
  if (fd < 0) return {};
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string answer;
  if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

// Each path is refused (never served, whichever error says so) and nothing
// of the files outside the served folders, nor of the content, comes back.
void ExpectRefused(int port, std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    std::string answer =
        RawRequest(port, std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // An empty answer has to fail here, since the two searches below would pass on it without
    // proving anything. The ASSERT also leaves this helper, so the remaining paths are not tried.
    ASSERT_FALSE(answer.empty());
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 403") || answer.starts_with("HTTP/1.1 404") ||
                answer.starts_with("HTTP/1.1 400"))
        << answer.substr(0, 40);
    // These are the bodies of secret.txt and version.txt as SetUp writes them. Searching the whole
    // answer also catches a refusal whose error text quotes the file.
    EXPECT_EQ(answer.find("outside the served folder"), std::string::npos);
    EXPECT_EQ(answer.find("A.mp4,1"), std::string::npos);
  }
}

// The server is a real process that is started anew for every test, so no test sees connections or
// options left by another. Derived fixtures add their files after this SetUp and then call Start
// again.
class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The served folder is a child of `base`, which leaves room for secret.txt one level above it:
    // reachable with a single "..", yet outside what may be served.
    root = base / "content";
    fs::create_directories(root / "android");
    // These are 8 bytes with the newline, the Content-Length the HEAD test expects.
    std::ofstream(root / "version.txt") << "A.mp4,1\n";
    std::ofstream(root / "android" / "A.zip", std::ios::binary) << std::string(70000, 'z');
    std::ofstream(base / "secret.txt") << "outside the served folder";
    // The link lies inside the served folder and its path holds no "..", so a check of the request
    // text alone would let it through; the target has to be looked at.
    fs::create_symlink(base / "secret.txt", root / "link.txt");

    Start({});
  }
  // (Re)starts the server with `extra` options.
  void Start(const std::vector<std::string>& extra) {
    // The old process is let go before the new one is launched, so two servers never run over the
    // same folder at once.
    server.reset();
    // Port 0 lets the system choose a free port, so test programs can run side by side. The number
    // is known only from the line the server prints, which is parsed below.
    std::vector<std::string> argv = {tooltest::ToolPath(), "serve", root.string(), "--port", "0"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    server = std::make_unique<testsupport::BackgroundProcess>(argv);
    auto line = server->FirstLine(20);
    ASSERT_TRUE(line) << "the server printed nothing";
    std::smatch m;
    ASSERT_TRUE(std::regex_search(*line, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) << *line;
    port = std::stoi(m[1]);
  }
  void TearDown() override { server.reset(); }

  testsupport::TempDir tmp{"serve"};
  // `base` refers into `tmp`, so `tmp` must stay declared before it. `server` comes later still
  // and is therefore destroyed first, before the folder it serves.
  const fs::path& base = tmp.path();
  fs::path root;
  std::unique_ptr<testsupport::BackgroundProcess> server;
  int port = 0;
};

TEST_F(ServeTest, AnswersGetAndHeadWithContentLength) {
  httplib::Client client("127.0.0.1", port);
  auto get = client.Get("/android/A.zip");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  EXPECT_EQ(get->body, std::string(70000, 'z'));
  EXPECT_EQ(get->get_header_value("Content-Length"), "70000");

  auto head = client.Head("/version.txt");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), "8");
  EXPECT_TRUE(head->body.empty());

  auto missing = client.Get("/B.mp4");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // A folder without a trailing slash or an index page is answered like a missing file, not with a
  // listing.
  auto folder = client.Get("/android");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->status, 404);
}

// A cut download continues against this server: ranges of the same copy,
// the whole file for another copy, 416 past the end.
TEST_F(ServeTest, AnswersRangesOfTheSameCopy) {
  httplib::Client client("127.0.0.1", port);
  auto head = client.Head("/android/A.zip");
  ASSERT_TRUE(head);
  // Both validators are taken from the server itself, because the table below sends each of them
  // back in If-Range as a client resuming a download would.
  const std::string etag = head->get_header_value("ETag");
  const std::string date = head->get_header_value("Last-Modified");
  EXPECT_TRUE(etag.starts_with("\"") && etag.ends_with("\"")) << etag;
  EXPECT_TRUE(date.ends_with(" GMT")) << date;
  EXPECT_EQ(head->get_header_value("Accept-Ranges"), "bytes");

  struct Case {
    std::string range;
    std::string ifRange;
    int status;
    std::string contentRange;
    size_t length;
  };
  // The file has 70000 bytes, so its last offset is 69999: "60000-" leaves 10000 bytes, "100-199"
  // counts both ends and gives 100, and "-5" means the last five, 69995 to 69999. A range starting
  // at 70000 has no byte left and gets 416. An If-Range value that does not match turns the
  // request into one for the whole file, so a client cannot join parts of two copies.
  const Case cases[] = {
      {"bytes=60000-", etag, 206, "bytes 60000-69999/70000", 10000},
      {"bytes=60000-", date, 206, "bytes 60000-69999/70000", 10000},
      {"bytes=100-199", "", 206, "bytes 100-199/70000", 100},
      {"bytes=-5", "", 206, "bytes 69995-69999/70000", 5},
      {"bytes=60000-", "\"another copy\"", 200, "", 70000},
      {"bytes=0-1,5-6", "", 200, "", 70000},  // several ranges: the whole file
      {"bytes=70000-", "", 416, "bytes */70000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range + " " + c.ifRange);
    httplib::Headers headers = {{"Range", c.range}};
    if (!c.ifRange.empty()) headers.emplace("If-Range", c.ifRange);
    auto r = client.Get("/android/A.zip", headers);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    // For the rows that answer 200 the expected value is empty, which is also what httplib returns
    // for an absent header.
    EXPECT_EQ(r->get_header_value("Content-Range"), c.contentRange);
    EXPECT_EQ(r->body, std::string(c.length, 'z'));
    EXPECT_EQ(r->get_header_value("ETag"), etag);
  }
}

TEST_F(ServeTest, RefusesPathsThatClimbOutOfTheFolder) {
  // The list mixes plain, percent-encoded and backslash forms, so a check made before decoding, or
  // one that knows only the forward slash, would fail on some of them.
  ExpectRefused(port, {"/../secret.txt", "/android/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                       "/link.txt", "/..\\secret.txt"});
  // The server is still there for honest requests.
  EXPECT_TRUE(RawRequest(port, "GET /version.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                  .starts_with("HTTP/1.1 200"));
}

// The server a trainer runs keeps answering while more clients than the
// machine has cores hold connections open, trickling their requests.
TEST_F(ServeTest, SlowClientsDoNotStarveTheOthers) {
  // Each client adds a byte every 500 ms. If a connection occupied one worker until its request
  // was complete, 40 of them would use up a small pool and the probes below would time out.
  SlowClients slow(port, 40, std::chrono::milliseconds(500));
  ASSERT_EQ(slow.size(), 40u);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of them taken in
  for (int probe = 0; probe < 4; ++probe) {
    SCOPED_TRACE(probe);
    // A new client for each probe means a new connection, so the server has to accept and serve it
    // while the slow ones are still open.
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    auto r = client.Get("/version.txt");
    ASSERT_TRUE(r) << "the probe was not answered";
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "A.mp4,1\n");
  }
}

// A client that has not sent its whole request within the client time-out
// is dropped, however steadily it trickles; so is one that sends nothing.
TEST_F(ServeTest, AClientThatTakesTooLongOverItsRequestIsDropped) {
  Start({"--client-timeout", "1"});
  // A byte every 200 ms is about five within the one-second limit, so a timer restarted by each
  // byte would never run out. Only a limit on the whole request drops these clients.
  SlowClients slow(port, 3, std::chrono::milliseconds(200));
  const int silent = Connect(port);
  ASSERT_GE(silent, 0);
  EXPECT_EQ(slow.Dropped(20), 3u);
  char c;
  timeval tv{20, 0};
  ::setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  // recv must return exactly 0, a close with nothing sent before it. Had the 20 s passed without
  // one, it would return -1 and the test would fail.
  EXPECT_EQ(::recv(silent, &c, 1, 0), 0) << "the silent client was not dropped";
  ::close(silent);
  EXPECT_TRUE(RawRequest(port, "GET /version.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                  .starts_with("HTTP/1.1 200"));
}

// The web build's page beside the content: its folder under /app/, each file
// with the type a browser needs (application/wasm compiles while streaming),
// ranges as for the content, and CORS for a page served from elsewhere.
class PageServeTest : public ServeTest {
 protected:
  void SetUp() override {
    // The base SetUp comes first because it creates `root` and the secret file, which the lines
    // below use. The server it starts has no page and is replaced by the Start at the end.
    ServeTest::SetUp();
    page = base / "page";
    fs::create_directories(page / "sub");
    for (const char* name :
         {"index.html", "aed360.js", "aed360.wasm", "aed360.data", "manifest.webmanifest", "sub/index.html"})
      std::ofstream(page / name, std::ios::binary) << std::string(1000, 'p');
    for (const char* name : {"v.mp4", "v.webm", "db.json", "V.VTT", "pic.png", "pic.jpg", "logo.svg", "blob.bin"})
      std::ofstream(root / name, std::ios::binary) << std::string(1000, 'c');
    fs::create_symlink(base / "secret.txt", page / "link.txt");
    Start({"--page", page.string()});
  }
  fs::path page;
};

TEST_F(PageServeTest, ServesEachFileWithItsType) {
  struct Case {
    const char* path;
    const char* type;
    char fill;
  };
  // `fill` shows which folder a body came from: page files hold 'p', content files 'c'. "/app/"
  // and "/app/sub/" must find index.html by themselves, V.VTT shows that the case of the extension
  // does not matter, and blob.bin gets the general binary type.
  const Case cases[] = {
      {"/app/", "text/html; charset=utf-8", 'p'},
      {"/app/index.html", "text/html; charset=utf-8", 'p'},
      {"/app/sub/", "text/html; charset=utf-8", 'p'},
      {"/app/aed360.js", "text/javascript; charset=utf-8", 'p'},
      {"/app/aed360.wasm", "application/wasm", 'p'},
      {"/app/aed360.data", "application/octet-stream", 'p'},
      {"/app/manifest.webmanifest", "application/manifest+json", 'p'},
      {"/v.mp4", "video/mp4", 'c'},
      {"/v.webm", "video/webm", 'c'},
      {"/db.json", "application/json", 'c'},
      {"/V.VTT", "text/vtt; charset=utf-8", 'c'},
      {"/pic.png", "image/png", 'c'},
      {"/pic.jpg", "image/jpeg", 'c'},
      {"/logo.svg", "image/svg+xml", 'c'},
      {"/blob.bin", "application/octet-stream", 'c'},
  };
  httplib::Client client("127.0.0.1", port);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = client.Get(c.path, {{"Origin", "http://elsewhere.test"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(r->body, std::string(1000, c.fill));
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-cache");
  }
  auto text = client.Get("/version.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->body, "A.mp4,1\n") << "the content stays at the root";
  EXPECT_EQ(text->get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

TEST_F(PageServeTest, LeadsToThePageFolderKeepingTheQuery) {
  for (const char* path : {"/", "/app"}) {
    SCOPED_TRACE(path);
    auto r = RawRequest(port, std::string("GET ") + path +
                                  "?server=http://a.test/ HTTP/1.1\r\nHost: x\r\n"
                                  "Connection: close\r\n\r\n");
    EXPECT_TRUE(r.starts_with("HTTP/1.1 302")) << r.substr(0, 40);
    // The line end is part of the searched text, so the Location must stop right after the query.
    // The query has to arrive unescaped, with its own colon and slashes.
    EXPECT_NE(r.find("Location: /app/?server=http://a.test/\r\n"), std::string::npos) << r;
  }
  // Without a page the root is no redirect.
  Start({});
  httplib::Client client("127.0.0.1", port);
  auto root = client.Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 404);
}

// A video seeks and resumes in the browser: ranges hold for every file, and
// a page served from elsewhere may send Range and read the headers it needs.
TEST_F(PageServeTest, AnswersRangesAndPreflightsAcrossOrigins) {
  httplib::Client client("127.0.0.1", port);
  for (const char* path : {"/v.mp4", "/app/aed360.wasm"}) {
    SCOPED_TRACE(path);
    auto r = client.Get(path, {{"Range", "bytes=990-"}, {"Origin", "http://elsewhere.test"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 206);
    EXPECT_EQ(r->get_header_value("Content-Range"), "bytes 990-999/1000");
    EXPECT_EQ(r->body.size(), 10u);
    EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "*");
    const std::string exposed = r->get_header_value("Access-Control-Expose-Headers");
    // Script on another origin can read only a few response headers unless the server exposes
    // them, so the ones needed for seeking and resuming are looked for by name.
    for (const char* header : {"Content-Length", "Content-Range", "Accept-Ranges", "ETag"})
      EXPECT_NE(exposed.find(header), std::string::npos) << header;
  }
  auto missing = client.Get("/none.mp4", {{"Origin", "http://elsewhere.test"}});
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "*") << "the page must see the 404";

  auto preflight = client.Options("/v.mp4", {{"Origin", "http://elsewhere.test"},
                                             {"Access-Control-Request-Method", "GET"},
                                             {"Access-Control-Request-Headers", "range"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("GET"), std::string::npos);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("HEAD"), std::string::npos);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Range"), std::string::npos);
}

// A rebuilt page is fetched again; an unchanged one costs a 304.
TEST_F(PageServeTest, AStoredCopyIsCheckedEveryTime) {
  httplib::Client client("127.0.0.1", port);
  auto first = client.Get("/app/aed360.wasm");
  ASSERT_TRUE(first);
  const std::string etag = first->get_header_value("ETag");
  // The header is a list whose first tag does not match and whose second is the right one marked
  // weak. Both the list and the W/ prefix have to be understood for the 304.
  auto same = client.Get("/app/aed360.wasm", {{"If-None-Match", "\"other\", W/" + etag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());

  // The new body has 7 bytes instead of 1000, so the copies differ in size even if their file
  // times should be equal.
  std::ofstream(page / "aed360.wasm", std::ios::binary | std::ios::trunc) << "rebuilt";
  auto rebuilt = client.Get("/app/aed360.wasm", {{"If-None-Match", etag}});
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->status, 200);
  EXPECT_EQ(rebuilt->body, "rebuilt");
  EXPECT_NE(rebuilt->get_header_value("ETag"), etag);
}

TEST_F(PageServeTest, RefusesPathsThatClimbOutOfThePage) {
  // The page lies beside the content under `base`, so the last path would reach version.txt on
  // disk if ".." were followed from the page folder. ExpectRefused searches for that file's text
  // too.
  ExpectRefused(
      port, {"/app/../secret.txt", "/app/../../secret.txt", "/app/%2e%2e/%2e%2e/secret.txt",
             "/app/..%2f..%2fsecret.txt", "/app/link.txt", "/app/..\\..\\secret.txt", "/app/../content/version.txt"});
}

TEST_F(ServeTest, StopsCleanlyOnSigterm) { EXPECT_EQ(server->Stop(), 0); }

TEST(ServeArgsTest, RefusesBadInvocations) {
  testsupport::TempDir dir("args");
  const std::string tmp = dir.str();
  // `tmp` is an existing folder, so in the rows that use it only the option can be the reason for
  // refusal. Port 70000 is above the highest port, 65535, and a row ending in an option name
  // leaves its value out.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"serve"},
                                             {"serve", "/no/such/folder"},
                                             {"serve", tmp, "--port", "70000"},
                                             {"serve", tmp, "--port"},
                                             {"serve", tmp, "--colour", "red"},
                                             {"serve", tmp, "--rate-limit", "-1"},
                                             {"serve", tmp, "--workers", "0"},
                                             {"serve", tmp, "--client-timeout", "0"},
                                             {"serve", tmp, "--page", "/no/such/folder"},
                                             {"serve", tmp, "--page"},
                                             {"frobnicate"}}) {
    std::vector<std::string> argv = {tooltest::ToolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = testsupport::RunProcess(argv);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
