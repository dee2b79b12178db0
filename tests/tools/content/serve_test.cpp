/*
 * Starts the content tool's `serve` command as a background process and checks its HTTP answers
 * over the loopback address. For each fixture test, SetUp builds a small folder, starts a server
 * on it and learns the port from the first line printed; TearDown lets the server go. Ordinary
 * requests go through httplib, while paths that leave the folder are written to a plain socket so
 * that they arrive unchanged. Bad command lines are tested without the fixture.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "support/temp_dir.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

// Sends the request exactly as written (a client library would tidy "../"
// away before sending) and returns the whole answer.
std::string RawRequest(int port, const std::string& request) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The loop below reads until the server closes the connection. This limit of five seconds
  // without data ends it otherwise, so requests should carry "Connection: close" to avoid the
  // wait.
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Stays empty if the connection fails or the request is not sent whole, so callers check for an
  // empty answer first.
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buf[4096];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) answer.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = base / "content";
    fs::create_directories(root / "android");
    std::ofstream(root / "version.txt") << "A.mp4,1\n";
    // The ranges tested below are counted against these 70000 bytes. As they are all alike, a body
    // proves its length, and Content-Range has to prove its place.
    std::ofstream(root / "android" / "A.zip", std::ios::binary) << std::string(70000, 'z');
    // The climbing test looks for this sentence in the answers, so the two must stay the same.
    std::ofstream(base / "secret.txt") << "outside the served folder";
    // The link lies inside the served folder but leads out of it, a way out that needs no ".." in
    // the path.
    fs::create_symlink(base / "secret.txt", root / "link.txt");

    // Port 0 lets the system choose a free one, so tests can run side by side. The number chosen
    // is known just from the server's output.
    server = std::make_unique<testsupport::BackgroundProcess>(
        std::vector<std::string>{tooltest::ToolPath(), "serve", root.string(), "--port", "0"});
    auto line = server->FirstLine(20);
    ASSERT_TRUE(line) << "the server printed nothing";
    std::smatch m;
    // The match refers into the text of `line`, which must live until the port has been read.
    ASSERT_TRUE(std::regex_search(*line, m, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) << *line;
    port = std::stoi(m[1]);
  }
  // Runs even when SetUp stopped halfway; resetting an empty pointer does nothing.
  void TearDown() override { server.reset(); }

  testsupport::TempDir tmp{"serve"};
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
  // "A.mp4,1" and its line end make 8 bytes. HEAD tells the length GET would send but carries no
  // body.
  EXPECT_EQ(head->get_header_value("Content-Length"), "8");
  EXPECT_TRUE(head->body.empty());

  auto missing = client.Get("/B.mp4");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  auto folder = client.Get("/android");
  ASSERT_TRUE(folder);
  // A folder is answered like a missing file, not with a listing.
  EXPECT_EQ(folder->status, 404);
}

// A cut download continues against this server: ranges of the same copy,
// the whole file for another copy, 416 past the end.
TEST_F(ServeTest, AnswersRangesOfTheSameCopy) {
  httplib::Client client("127.0.0.1", port);
  auto head = client.Head("/android/A.zip");
  ASSERT_TRUE(head);
  const std::string etag = head->get_header_value("ETag");
  const std::string date = head->get_header_value("Last-Modified");
  // A tag that starts with the quote is a strong one. A weak tag starts with W/ and cannot be used
  // in If-Range.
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
  // Both ends of a range count: 60000 to 69999 is 10000 bytes, 100 to 199 is 100, and "-5" means
  // the last five, from 69995. The last byte is 69999, so a start at 70000 is already past the
  // end.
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
    // A header that is absent reads as an empty string, so the cases with status 200 also check
    // that no Content-Range is sent.
    EXPECT_EQ(r->get_header_value("Content-Range"), c.contentRange);
    EXPECT_EQ(r->body, std::string(c.length, 'z'));
    EXPECT_EQ(r->get_header_value("ETag"), etag);
  }
}

TEST_F(ServeTest, RefusesPathsThatClimbOutOfTheFolder) {
  // The same climb in several spellings: plain, by way of a real subfolder, with the dots or the
  // slash percent-encoded, through the link, and with a backslash.
  for (const char* path : {"/../secret.txt", "/android/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                           "/link.txt", "/..\\secret.txt"}) {
    SCOPED_TRACE(path);
    std::string answer =
        RawRequest(port, std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_FALSE(answer.empty());
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 403") || answer.starts_with("HTTP/1.1 404") ||
                answer.starts_with("HTTP/1.1 400"))
        << answer.substr(0, 40);
    // Which of the three refusals comes back is left open; that the outside file's text stays out
    // of the answer is not.
    EXPECT_EQ(answer.find("outside the served folder"), std::string::npos);
  }
  // The server is still there for honest requests.
  EXPECT_TRUE(RawRequest(port, "GET /version.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                  .starts_with("HTTP/1.1 200"));
}

// SIGTERM must lead to an ordinary exit with status 0, not to death by the signal.
TEST_F(ServeTest, StopsCleanlyOnSigterm) { EXPECT_EQ(server->Stop(), 0); }

TEST(ServeArgsTest, RefusesBadInvocations) {
  testsupport::TempDir dir("args");
  const std::string tmp = dir.str();
  // In turn: no folder, a folder that does not exist, a port above 65535, an option without its
  // value, an unknown option, a negative rate and an unknown command.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"serve"},
                                                                                    {"serve", "/no/such/folder"},
                                                                                    {"serve", tmp, "--port", "70000"},
                                                                                    {"serve", tmp, "--port"},
                                                                                    {"serve", tmp, "--colour", "red"},
                                                                                    {"serve", tmp, "--rate-limit", "-1"},
                                                                                    {"frobnicate"}}) {
    std::vector<std::string> argv = {tooltest::ToolPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = testsupport::RunProcess(argv);
    EXPECT_EQ(r.status, 2) << args.back();
    // The user must also be told something on the error output, whatever the wording.
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
