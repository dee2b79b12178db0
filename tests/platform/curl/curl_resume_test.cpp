// Covers src/platform/curl/curl_http_client.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/http.h"
#include "platform/curl/curl_http_client.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testsupport::ContentServer;
using testsupport::Pattern;
using testsupport::ReadFile;
using testsupport::ServedFile;

namespace {

// 2,621,440 bytes, so a cut at kCut leaves 1,621,440 still to fetch.
constexpr size_t kSize = 40 * 64 * 1024;
// Deliberately uneven: 1,000,000 is not a multiple of 1024, so a part rounded to whole blocks
// would fail the exact size check in CutFirstDownload.
constexpr size_t kCut = 1000 * 1000;

// Most tests run in two steps: CutFirstDownload leaves a part and its ".meta" beside the target,
// then the server's answer is replaced and the same target is downloaded again. What is stored,
// and which requests the server saw, show whether the client continued or started over.
class CurlResumeTest : public ::testing::Test {
 protected:
  // BaseUrl() already ends in a slash, so the leading one of `path` is dropped. Every path is
  // stored at the same target, which lets a test offer a part to a different address. The request
  // is returned even when 20 seconds were not enough; callers check its state.
  std::shared_ptr<eng::HttpRequest> Download(const std::string& path) {
    auto r = client.Get(server.BaseUrl() + path.substr(1), {5, target});
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (!r->IsDone() && Clock::now() < end) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r;
  }

  // A first download of `file` cut after kCut bytes: its ".part" is kept.
  void CutFirstDownload(ServedFile file) {
    // `file` is a copy, so the cut does not reach the caller's object; the next Put without it
    // serves the body whole.
    file.cutAfter = kCut;
    server.Put("/v.mp4", file);
    auto r = Download("/v.mp4");
    ASSERT_EQ(r->State(), eng::HttpState::Failed);
    ASSERT_EQ(r->Failure(), eng::HttpFailure::Transfer);
    ASSERT_FALSE(fs::exists(target));
    ASSERT_EQ(fs::file_size(target + ".part"), kCut);
    ASSERT_TRUE(fs::exists(target + ".part.meta"));
  }

  // A copy that can be continued: it honours ranges and carries both validators, an entity tag and
  // a date, by which a client can tell whether its part still belongs to it.
  ServedFile Resumable(std::string body) {
    ServedFile f;
    f.body = std::move(body);
    f.etag = "\"copy-1\"";
    f.lastModified = "Sat, 01 Dec 2026 10:00:00 GMT";
    f.ranges = true;
    return f;
  }

  // Must stay above `target`, whose initialiser uses it; members are initialised in the order of
  // declaration.
  testsupport::TempDir dir{"resume"};
  std::string target = dir.At("store/v.mp4");
  ContentServer server;
  plat::CurlHttpClient client;
};

TEST_F(CurlResumeTest, ACutDownloadContinuesWhereItStopped) {
  const std::string body = Pattern(kSize);
  CutFirstDownload(Resumable(body));
  server.Put("/v.mp4", Resumable(body));
  auto r = Download("/v.mp4");
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->ResponseCode(), 206);
  EXPECT_EQ(r->BytesReceived(), static_cast<long long>(kSize));  // counted from the start of the file
  EXPECT_EQ(r->BytesTotal(), static_cast<long long>(kSize));
  EXPECT_EQ(ReadFile(target), body);
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_FALSE(fs::exists(target + ".part.meta"));
  // The first entry is the download that was cut, the second the continuation, expected as "GET
  // /v.mp4 Range: bytes=1000000-".
  const std::vector<std::string> seen = server.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "GET /v.mp4 Range: bytes=" + std::to_string(kCut) + "-");
}

// Whatever the server answers to the range, the stored file is its current
// copy, whole, or nothing.
TEST_F(CurlResumeTest, AnAnswerThatDoesNotContinueThePartStartsAgainFromZero) {
  // An empty `etag` means that neither copy has one; an empty `lastModified` keeps the date set by
  // Resumable. `code` is the status that the finished request reports.
  struct Case {
    const char* what;
    bool ranges;
    const char* etag;
    const char* lastModified;
    long long shift;
    bool changedBody;
    long code;
  };
  // All rows end in 200, even the one whose server answers 206 from another offset: the final
  // answer has to be the whole file, never a piece joined at the wrong place.
  const Case cases[] = {
      {"server ignores ranges (200)", false, "\"copy-1\"", "", 0, false, 200},
      {"the copy changed (If-Range fails)", true, "\"copy-2\"", "", 0, true, 200},
      {"only a date, and it changed", true, "", "Sun, 02 Dec 2026 10:00:00 GMT", 0, true, 200},
      {"206 starting elsewhere", true, "\"copy-1\"", "", -100, false, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Pattern(kSize);
    ServedFile first = Resumable(before);
    // The first copy must lack the tag as well, so that the date is the only validator the client
    // could have kept.
    if (*c.etag == '\0') first.etag.clear();
    CutFirstDownload(first);

    // Dropping 5000 bytes from a pattern 5000 longer gives a body of exactly kSize again, so the
    // size alone cannot give the change away.
    const std::string now = c.changedBody ? Pattern(kSize + 5000).substr(5000) : before;
    ServedFile second = Resumable(now);
    second.ranges = c.ranges;
    second.etag = c.etag;
    if (*c.lastModified) second.lastModified = c.lastModified;
    second.rangeShift = c.shift;
    server.Put("/v.mp4", second);
    auto r = Download("/v.mp4");
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->ResponseCode(), c.code);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of over 2 MB.
    EXPECT_TRUE(ReadFile(target) == now) << "the stored file is not the server's copy";
    EXPECT_FALSE(fs::exists(target + ".part"));
    EXPECT_FALSE(fs::exists(target + ".part.meta"));
    // CutFirstDownload asserts that no target exists, so the next row needs it gone.
    fs::remove(target);
  }
}

TEST_F(CurlResumeTest, AnUnsatisfiableRangeStartsAgain) {
  const std::string body = Pattern(kSize);
  CutFirstDownload(Resumable(body));
  // Only 500,000 bytes remain while the part asks from 1,000,000 on, so no byte can satisfy the
  // range; the unchanged validator gives no hint of that.
  const std::string shorter = body.substr(0, kCut / 2);  // the server's copy shrank, same validator
  server.Put("/v.mp4", Resumable(shorter));
  auto r = Download("/v.mp4");
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(ReadFile(target), shorter);
}

TEST_F(CurlResumeTest, APartOfAnotherAddressIsNotContinued) {
  const std::string body = Pattern(kSize);
  CutFirstDownload(Resumable(body));
  // Same target, size and validators as the part, so the address is the only difference. A body of
  // nothing but 'x' would show any bytes kept from the first file.
  server.Put("/elsewhere/v.mp4", Resumable(std::string(kSize, 'x')));
  auto r = Download("/elsewhere/v.mp4");
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(ReadFile(target), std::string(kSize, 'x'));
  EXPECT_EQ(server.Seen().back(), "GET /elsewhere/v.mp4");
}

TEST_F(CurlResumeTest, AnErrorAnswerOrAnAbortRemovesTheKeptPart) {
  CutFirstDownload(Resumable(Pattern(kSize)));
  ServedFile gone;
  gone.status = 404;
  gone.body = "not here";
  server.Put("/v.mp4", gone);
  auto r = Download("/v.mp4");
  EXPECT_EQ(r->Failure(), eng::HttpFailure::Status);
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_FALSE(fs::exists(target + ".part.meta"));

  // Making the part anew also replaces the 404 answer stored under this path.
  CutFirstDownload(Resumable(Pattern(kSize)));
  ServedFile slow = Resumable(Pattern(kSize));
  // The 1,621,440 bytes left make 99 chunks of 16 KiB; at 0.01 s each the continuation lasts about
  // a second, long enough to abort it midway.
  slow.chunk = 16 * 1024;
  slow.pauseSeconds = 0.01;
  server.Put("/v.mp4", slow);
  auto running = client.Get(server.BaseUrl() + "v.mp4", {5, target});
  const auto end = Clock::now() + std::chrono::seconds(20);
  // The count includes the kept part, so exactly kCut proves nothing yet; only a larger value
  // shows that the continued body is arriving.
  while (running->BytesReceived() <= static_cast<long long>(kCut) && !running->IsDone() && Clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(running->IsDone());
  // Unlike a failed transfer, which keeps its part, an abort has to remove both files at once: no
  // poll happens before the checks.
  running->Abort();
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_FALSE(fs::exists(target + ".part.meta"));
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
