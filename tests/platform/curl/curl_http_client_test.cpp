// Covers src/platform/curl/curl_http_client.cpp.
#include "platform/curl/curl_http_client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/http.h"
#include "poll_until_done.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using testsupport::LoopbackServer;
using testsupport::Pattern;
using testsupport::ReadFile;

// Runs plat::CurlHttpClient against HTTP servers on loopback and checks what a request reports and
// what ends up on disk. A typical test registers handlers, starts a request through the client,
// calls Poll until the request is done, then compares state, failure kind, response code and
// files. A stored body is looked for under two names, the target and the target plus ".part", and
// the second must be gone at the end. Handlers run on server threads, so test data they capture by
// reference is declared before the server and destroyed after it, and what they record sits behind
// a mutex or in an atomic.
constexpr size_t kChunk = 64 * 1024;

// Serves `body` in chunks of kChunk, pausing `pause` between them; `cutAt`
// (when below the size) drops the connection or, with `stallAtCut`, goes quiet there.
void Stream(httplib::Server& s, LoopbackServer& self, const std::string& path, const std::string* body,
            std::chrono::milliseconds pause, size_t cutAt, bool stallAtCut) {
  // The lambda copies the pointer, not the body, so the string behind `body` must outlive the
  // server.
  s.Get(path, [=, &self](const httplib::Request&, httplib::Response& res) {
    // The full size is announced as Content-Length even when `cutAt` is lower, which is how the
    // client can tell that a cut body is incomplete.
    res.set_content_provider(body->size(), "application/octet-stream",
                             [=, &self](size_t offset, size_t, httplib::DataSink& sink) {
                               // With `cutAt` equal to the size this branch is not reached, since
                               // the provider is no longer called once the whole length has been
                               // written.
                               if (offset >= cutAt) {
                                 // The wait comes before the return, so the connection stays open
                                 // and silent; returning false is what drops it.
                                 if (stallAtCut) self.Hold(15);
                                 return false;
                               }
                               // The smallest of the three ends a write exactly at the end or at
                               // the cut. A body of 40 chunks plus 123 bytes gives 40 full writes
                               // and one of 123; 8 chunks cut at half give 4 full writes and then
                               // the branch above.
                               size_t n = std::min({kChunk, body->size() - offset, cutAt - offset});
                               std::this_thread::sleep_for(pause);
                               return sink.write(body->data() + offset, n);
                             });
  });
}

// Gives each test its own folder and its own client, so files and active requests do not carry
// over.
class CurlHttpTest : public ::testing::Test {
 protected:
  std::string At(const std::string& name) const { return dir.At(name); }

  // Polls as a frame loop would, for at most `limit` seconds.
  bool PollUntilDone(eng::HttpRequest& r, double limit = 20) { return curltest::PollUntilDone(client, r, limit); }

  // Declared before the client and so destroyed after it: a request still running at the end of a
  // test loses its client while the folder exists.
  testsupport::TempDir dir{"http"};
  plat::CurlHttpClient client;
};

TEST_F(CurlHttpTest, DownloadToFileReportsProgressAndStoresTheWholeBody) {
  // 40 * 65536 + 123 = 2621563 bytes, so the last write is a short one.
  const std::string body = Pattern(40 * kChunk + 123);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    Stream(s, self, "/video.mp4", &body, std::chrono::milliseconds(2), body.size(), false);
  });
  ASSERT_TRUE(server.ok());
  const std::string target = At("store/video.mp4");  // folder made on the way
  // The braces fill the request options: the time-out in seconds, then the file to store the body
  // in.
  auto r = client.Get(server.Url("/video.mp4"), {10, target});

  std::vector<float> progress;
  auto end = Clock::now() + std::chrono::seconds(20);
  // Polls by hand instead of through PollUntilDone to take a progress sample after each Poll. The
  // server pauses 2 ms before each of 41 writes, so the transfer lasts at least 82 ms and leaves
  // room for samples between 0 and 1.
  while (!r->IsDone() && Clock::now() < end) {
    client.Poll();
    progress.push_back(r->Progress());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(r->IsDone());
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_TRUE(r->SinkFinished());
  EXPECT_EQ(r->ResponseCode(), 200);
  // The odd capitals show that the lookup ignores case.
  EXPECT_EQ(r->Header("content-LENGTH"), std::to_string(body.size()));
  EXPECT_EQ(r->BytesReceived(), static_cast<long long>(body.size()));
  EXPECT_EQ(r->BytesTotal(), static_cast<long long>(body.size()));
  EXPECT_EQ(r->Progress(), 1.0f);
  EXPECT_EQ(ReadFile(target), body);
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_TRUE(r->Body().empty());  // went to the file, not to memory

  ASSERT_FALSE(progress.empty());
  // Equal neighbours count as sorted, so a Poll that brings no new bytes is fine, while a step
  // backwards fails.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }))
      << "no progress seen between start and end";
  // The finished request is still held here, yet it no longer counts as active.
  EXPECT_EQ(client.ActiveCount(), 0u);
}

// The transfer runs beside the frame loop: the file is written and stored
// with no Poll at all, and the request itself changes only when polled.
TEST_F(CurlHttpTest, TheTransferRunsWithoutPollsAndTheRequestChangesOnlyInPoll) {
  const std::string body = Pattern(40 * kChunk);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    Stream(s, self, "/video.mp4", &body, std::chrono::milliseconds(0), body.size(), false);
  });
  const std::string target = At("video.mp4");
  auto r = client.Get(server.Url("/video.mp4"), {10, target});
  // Waits for the file alone and does not call Poll. The content is compared as soon as the name
  // exists, which holds only if the file appears under its final name already complete.
  auto end = Clock::now() + std::chrono::seconds(20);
  while (!fs::exists(target) && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(ReadFile(target), body);
  // The file is stored by now, but the request must still show its starting values: not done, no
  // bytes, code 0.
  EXPECT_FALSE(r->IsDone());
  EXPECT_EQ(r->BytesReceived(), 0);
  EXPECT_EQ(r->ResponseCode(), 0);
  // Only these polls carry the result over into the request.
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->BytesReceived(), static_cast<long long>(body.size()));
}

// With no file in the options the body is collected in Body(), and SinkFinished is expected to be
// true for memory as well.
TEST_F(CurlHttpTest, WithoutAFileTheBodyStaysInMemory) {
  LoopbackServer server([](httplib::Server& s, LoopbackServer&) {
    s.Get("/version.txt",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("a.mp4,1\nb.mp4,2\n", "text/plain"); });
  });
  auto r = client.Get(server.Url("/version.txt"), {5});
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_TRUE(r->SinkFinished());
  EXPECT_EQ(r->Body(), "a.mp4,1\nb.mp4,2\n");
}

// Every way a download can go wrong: the stored file from before stays as it
// was, no ".part" is left behind, the code says how far the answer got.
TEST_F(CurlHttpTest, FailedDownloadsKeepTheOldFileAndLeaveNoPart) {
  // Being static, the body outlives the server threads that read it through a pointer.
  static const std::string body = Pattern(8 * kChunk);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    s.Get("/missing.txt", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    // Half of 8 chunks is 262144 bytes, sent under a Content-Length of 524288.
    Stream(s, self, "/dropped.mp4", &body, std::chrono::milliseconds(0), body.size() / 2, false);
    Stream(s, self, "/stalls-mid-body.mp4", &body, std::chrono::milliseconds(0), body.size() / 2, true);
    // Holds before anything is sent, so the client has not even a status line when its time-out
    // ends the wait. That is the row with code 0.
    s.Get("/stalls-before-answer.mp4", [&self](const httplib::Request&, httplib::Response& res) {
      self.Hold(15);
      res.set_content("late", "text/plain");
    });
  });
  ASSERT_TRUE(server.ok());

  // `code` is the response code expected despite the failure: 200 means that the headers arrived
  // and the body then broke off, 0 that no answer came.
  struct Case {
    const char* path;
    double timeout;
    long code;
  };
  // The two stalling paths get a time-out of 1 second, well under the 15 passed to Hold, so the
  // client gives up first. The other two end by themselves.
  const Case cases[] = {
      {"/missing.txt", 5, 404},
      {"/dropped.mp4", 5, 200},
      {"/stalls-mid-body.mp4", 1, 200},
      {"/stalls-before-answer.mp4", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string target = At("old.bin");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the request starts. It is written again for each case, which keeps the cases
    // independent.
    std::ofstream(target, std::ios::binary) << "previous complete file";
    auto r = client.Get(server.Url(c.path), {c.timeout, target});
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_FALSE(r->SinkFinished());
    EXPECT_EQ(r->ResponseCode(), c.code);
    EXPECT_FALSE(r->Error().empty());
    // The old content survives only if the new body goes to the ".part" file and replaces the
    // target on success alone.
    EXPECT_EQ(ReadFile(target), "previous complete file");
    EXPECT_FALSE(fs::exists(target + ".part"));
  }
}

// A body other than the one asked for is refused and never stored: past a
// limit it stops there, short of the expected size it fails at the end.
TEST_F(CurlHttpTest, BodiesOutsideTheirLimitsFailAndAreNotStored) {
  // 64 chunks are 4194304 bytes, far past the limit used below.
  static const std::string big = Pattern(64 * kChunk);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    Stream(s, self, "/big.mp4", &big, std::chrono::milliseconds(0), big.size(), false);
    s.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><body>Not the video you wanted</body></html>", "text/html");
    });
    s.Get("/empty.mp4", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  });
  ASSERT_TRUE(server.ok());

  // -1 in `max` or `expected` leaves that check out of the case. `toFile` chooses between storing
  // the body and keeping it in memory.
  struct Case {
    const char* name;
    const char* path;
    bool toFile;
    long long max;
    long long expected;
    eng::HttpFailure failure;
    long code;
  };
  // 2 * 65536 + 5 = 131077 bytes. The odd 5 puts the limit inside a chunk, so the third write of
  // the server crosses it.
  const long long limit = 2 * kChunk + 5;
  // More bytes than expected count as too large, just like bytes past a limit. Fewer than expected
  // are a wrong size: the page has 50 bytes and the 204 answer none, against 233317 expected.
  const Case cases[] = {
      {"endless version file", "/big.mp4", false, limit, -1, eng::HttpFailure::BodyTooLarge, 200},
      {"body over its limit", "/big.mp4", true, limit, -1, eng::HttpFailure::BodyTooLarge, 200},
      {"HEAD understated the size", "/big.mp4", true, -1, limit, eng::HttpFailure::BodyTooLarge, 200},
      {"an error page instead", "/page.html", true, -1, 233317, eng::HttpFailure::BodySize, 200},
      {"no content", "/empty.mp4", true, -1, 233317, eng::HttpFailure::BodySize, 204},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = At("asked.bin");
    // An empty path means no file, so the body goes to memory.
    eng::HttpOptions options(5, c.toFile ? target : std::string());
    options.maxBodyBytes = c.max;
    options.expectedBodyBytes = c.expected;
    auto r = client.Get(server.Url(c.path), options);
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->Failure(), c.failure) << r->Error();
    EXPECT_EQ(r->ResponseCode(), c.code);
    EXPECT_FALSE(r->SinkFinished());
    // This bound holds for the rows without a limit of their own too, as their bodies are only 50
    // and 0 bytes long.
    EXPECT_LE(r->BytesReceived(), limit) << "writing went on past the limit";
    EXPECT_LE(r->Body().size(), static_cast<size_t>(limit));
    // No case may create the target, so one name serves all of them and a file stored by mistake
    // shows up here.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(target + ".part"));
  }

  // At the limit exactly, and the expected size exactly, are accepted.
  eng::HttpOptions exact(5, At("exact.mp4"));
  // Both bounds are set to 4194304, the size of the body, which pins them as inclusive: one byte
  // less in either would make the body too large.
  exact.maxBodyBytes = static_cast<long long>(big.size());
  exact.expectedBodyBytes = static_cast<long long>(big.size());
  auto r = client.Get(server.Url("/big.mp4"), exact);
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->Failure(), eng::HttpFailure::None);
  EXPECT_EQ(ReadFile(At("exact.mp4")), big);
}

// Each kind of HttpFailure is provoked by its own cause, so that a caller can tell a bad status
// from a lost connection, a file that cannot be written and a full disk.
TEST_F(CurlHttpTest, FailuresSayWhatWentWrong) {
  LoopbackServer server([](httplib::Server& s, LoopbackServer&) {
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("<h1>Internal error</h1>", "text/html");
    });
    s.Get("/video.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3 * kChunk, 'v'), "video/mp4");
    });
  });
  ASSERT_TRUE(server.ok());
  // A full disk: the ".part" is where every write fails for lack of space.
  const bool haveFull = fs::exists("/dev/full");
  // /dev/full is a Linux device on which each write fails with ENOSPC. The link must be in place
  // before the request, because the client reaches the device by opening its ".part" name.
  if (haveFull) fs::create_symlink("/dev/full", At("full.mp4.part"));
  struct Case {
    const char* name;
    eng::HttpMethod method;
    std::string url;
    std::string file;
    eng::HttpFailure failure;
  };
  // /proc takes no new folders, not even from root, so the last row fails whoever runs the test.
  // The refused connection relies on nothing listening on port 1.
  const Case cases[] = {
      {"HEAD answered 500", eng::HttpMethod::Head, server.Url("/broken"), "", eng::HttpFailure::Status},
      {"GET answered 500", eng::HttpMethod::Get, server.Url("/broken"), At("b.mp4"), eng::HttpFailure::Status},
      {"nothing listens", eng::HttpMethod::Get, "http://127.0.0.1:1/x", "", eng::HttpFailure::Transfer},
      {"unwritable folder", eng::HttpMethod::Get, server.Url("/video.mp4"), "/proc/no/such/folder/file",
       eng::HttpFailure::Storage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = client.Send(c.method, c.url, {5, c.file});
    // Storage trouble is reported through the request like any other failure, so one loop serves
    // all rows.
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->Failure(), c.failure) << r->Error();
  }
  // The skip ends the test here, after the cases above have run on every platform; only the full
  // disk part depends on the device.
  if (!haveFull) GTEST_SKIP() << "no /dev/full here";
  auto full = client.Get(server.Url("/video.mp4"), {5, At("full.mp4")});
  ASSERT_TRUE(PollUntilDone(*full));
  EXPECT_EQ(full->Failure(), eng::HttpFailure::NoSpace) << full->Error();
  // The text is the system's own message for ENOSPC.
  EXPECT_NE(full->Error().find("No space left on device"), std::string::npos) << full->Error();
  EXPECT_FALSE(fs::exists(At("full.mp4")));
  // Asks about the link itself and not the device it points to: cleaning up the ".part" has to
  // take the link away.
  EXPECT_FALSE(fs::is_symlink(At("full.mp4.part")));
}

TEST_F(CurlHttpTest, TimeOutCountsSecondsWithoutProgressNotTheWholeTransfer) {
  // Slower in total than the time-out, but never quiet for as long.
  const std::string body = Pattern(12 * kChunk);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    Stream(s, self, "/slow.mp4", &body, std::chrono::milliseconds(150), body.size(), false);
  });
  // Twelve chunks with 150 ms before each take at least 1.8 s, against a time-out of 1 s, while a
  // single gap is about 0.15 s. A limit on the whole transfer would cut this one off after six
  // chunks.
  auto r = client.Get(server.Url("/slow.mp4"), {1, At("slow.mp4")});
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(ReadFile(At("slow.mp4")), body);
}

// httplib answers HEAD from the handlers registered with Get, sending the headers without the
// body.
TEST_F(CurlHttpTest, HeadReportsHeadersCaseInsensitiveAndMayLackContentLength) {
  LoopbackServer server([](httplib::Server& s, LoopbackServer&) {
    s.Get("/sized.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1234, 'x'), "video/mp4");
    });
    s.Get("/unsized.mp4", [](const httplib::Request&, httplib::Response& res) {
      // A chunked answer has no length known in advance and so carries no Content-Length. done()
      // marks the end after the 3 bytes.
      res.set_chunked_content_provider("video/mp4", [](size_t, httplib::DataSink& sink) {
        sink.write("abc", 3);
        sink.done();
        return true;
      });
    });
  });
  // Both requests are started before the first Poll, so the client has two under way at once.
  auto sized = client.Head(server.Url("/sized.mp4"), {0, At("never-written.mp4")});
  auto unsized = client.Head(server.Url("/unsized.mp4"));
  ASSERT_TRUE(PollUntilDone(*sized));
  ASSERT_TRUE(PollUntilDone(*unsized));

  EXPECT_TRUE(sized->Succeeded()) << sized->Error();
  EXPECT_EQ(sized->ResponseCode(), 200);
  EXPECT_EQ(sized->Header("Content-Length"), "1234");
  EXPECT_EQ(sized->Header("content-type"), "video/mp4");
  EXPECT_EQ(sized->BytesReceived(), 0);
  EXPECT_FALSE(fs::exists(At("never-written.mp4")));  // a HEAD has no body to store

  EXPECT_TRUE(unsized->Succeeded()) << unsized->Error();
  // An absent header gives nullopt, which a caller can tell apart from a header that is present
  // but empty.
  EXPECT_EQ(unsized->Header("Content-Length"), std::nullopt);
}

// 200 chunks with 5 ms before each need at least a second, so stopping at the first bytes falls
// well inside the transfer.
TEST_F(CurlHttpTest, AbortMidDownloadLeavesNeitherFileNorPart) {
  const std::string body = Pattern(200 * kChunk);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    Stream(s, self, "/big.mp4", &body, std::chrono::milliseconds(5), body.size(), false);
  });
  const std::string target = At("big.mp4");
  auto r = client.Get(server.Url("/big.mp4"), {10, target});
  auto end = Clock::now() + std::chrono::seconds(20);
  // Leaves as soon as a Poll reports bytes. The other two conditions keep a failed or stuck
  // request from looping on.
  while (r->BytesReceived() == 0 && !r->IsDone() && Clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // These two conditions make sure that the abort hits a running transfer; with a finished or
  // unstarted one the checks below would prove nothing.
  ASSERT_GT(r->BytesReceived(), 0);
  ASSERT_FALSE(r->IsDone());
  EXPECT_TRUE(fs::exists(target + ".part"));

  // Abort must be complete when it returns. State and files are checked with no Poll in between,
  // although the transfer runs beside this thread and was writing the ".part" file a moment ago.
  r->Abort();
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(r->State(), eng::HttpState::Aborted);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(target + ".part"));
  // Further polls must not deliver leftovers of the aborted transfer or bring its file back.
  for (int i = 0; i < 20; ++i) client.Poll();  // nothing comes back to life
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_EQ(client.ActiveCount(), 0u);
  r->Abort();  // twice is harmless
}

TEST_F(CurlHttpTest, ReleasingARunningRequestAbortsIt) {
  const std::string body = Pattern(200 * kChunk);
  LoopbackServer server([&](httplib::Server& s, LoopbackServer& self) {
    Stream(s, self, "/big.mp4", &body, std::chrono::milliseconds(5), body.size(), false);
  });
  const std::string target = At("big.mp4");
  auto r = client.Get(server.Url("/big.mp4"), {0, target});
  // There is no sleep between these polls and the transfer needs at least a second, so the request
  // is still running when it is released.
  for (int i = 0; i < 20; ++i) client.Poll();
  // Drops the only pointer the test holds. The count must fall to 0 at once, before another Poll.
  r.reset();
  EXPECT_EQ(client.ActiveCount(), 0u);
  for (int i = 0; i < 20; ++i) client.Poll();
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(CurlHttpTest, ClientGoingFirstLeavesItsRequestsAborted) {
  // The handler holds its answer back, so the request cannot finish before its client is
  // destroyed.
  LoopbackServer server([](httplib::Server& s, LoopbackServer& self) {
    s.Get("/slow", [&self](const httplib::Request&, httplib::Response& res) {
      self.Hold(15);
      res.set_content("x", "text/plain");
    });
  });
  // Declared outside the block so that the request outlives the client that made it.
  std::shared_ptr<eng::HttpRequest> r;
  {
    plat::CurlHttpClient own;
    r = own.Get(server.Url("/slow"), {0, At("slow.txt")});
    own.Poll();
  }
  // Reading the state with the client gone must work, and it must say Aborted, not leave the
  // request running for ever.
  EXPECT_EQ(r->State(), eng::HttpState::Aborted);
  EXPECT_FALSE(fs::exists(At("slow.txt.part")));
}

TEST_F(CurlHttpTest, RefusesWhatItCannotFetchOrStore) {
  struct Case {
    std::string url;
    std::string file;
  };
  // No row ever gets an HTTP answer, so the response code stays 0 in each, whether the request is
  // turned down at the start or fails while connecting.
  const Case cases[] = {
      {"file:///etc/hostname", At("copied")},              // only http and https
      {"http://127.0.0.1:1/nothing-listens", At("none")},  // connection refused
      {"not a url", ""},
      {"http://127.0.0.1:1/x", "/proc/no/such/folder/file"},  // cannot write the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = client.Get(c.url, {5, c.file});
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->ResponseCode(), 0);
    EXPECT_FALSE(r->Error().empty());
    // The row without a file has no path to look for.
    if (!c.file.empty()) {
      EXPECT_FALSE(fs::exists(c.file));
    }
  }
}

// A routine waits for a request the way the download code does.
class Downloader : public eng::Component {};

// The url is taken by value, because a coroutine keeps its own copy of such a parameter after the
// caller's temporary is gone. `http` and `result` are references, so both must outlive the
// routine.
eng::Routine FetchVersion(eng::HttpClient& http, std::string url, std::string& result) {
  auto r = http.Get(url, {5});
  // Suspends until the request is done. `r` lives in the coroutine's frame, so the reference
  // captured here stays valid between frames.
  co_await eng::Until([&] { return r->IsDone(); });
  // A failure also leaves text in `result`, so the loop in the test below ends at once and the
  // comparison prints the reason.
  result = r->Succeeded() ? r->Body() : "failed: " + r->Error();
}

TEST_F(CurlHttpTest, RoutinesAwaitRequestsAcrossFrames) {
  LoopbackServer server([](httplib::Server& s, LoopbackServer&) {
    s.Get("/version.txt",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("x.mp4,3\n", "text/plain"); });
  });
  eng::Engine engine;
  auto* host = engine.CreateObject("MainManager")->AddComponent<Downloader>();
  std::string result;
  host->StartRoutine(FetchVersion(client, server.Url("/version.txt"), result));
  auto end = Clock::now() + std::chrono::seconds(20);
  // Poll comes first and updates the request; the Tick after it lets the waiting routine see that
  // in the same frame.
  while (result.empty() && Clock::now() < end) {
    client.Poll();
    engine.Tick(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(result, "x.mp4,3\n");
}

// What a POST handler of the test server saw.
struct Arrival {
  // In the GET test this holds the decoded statementId parameter instead.
  std::string body;
  std::string contentType;
  std::string authorization;
  // The value of X-Experience-API-Version.
  std::string custom;
  // Empty when the request had no Expect header, as httplib returns an empty string for an absent
  // one.
  std::string expect;
};

// Copies the list under the lock, because a handler may append on a server thread. The copy is
// made before the lock is released, so callers can read it freely.
std::vector<Arrival> Locked(std::mutex& mutex, const std::vector<Arrival>& arrivals) {
  std::lock_guard<std::mutex> lock(mutex);
  return arrivals;
}

TEST_F(CurlHttpTest, PostBodyAndHeadersArriveAndTheAnswerIsRead) {
  std::mutex mutex;
  std::vector<Arrival> arrivals;
  LoopbackServer server([&](httplib::Server& s, LoopbackServer&) {
    s.Post("/xapi/statements", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      // The values follow the order of the fields in Arrival; all are strings, so a swap would
      // compile.
      arrivals.push_back({req.body, req.get_header_value("Content-Type"), req.get_header_value("Authorization"),
                          req.get_header_value("X-Experience-API-Version"), req.get_header_value("Expect")});
      res.set_content(R"(["a","b"])", "application/json");
    });
  });
  ASSERT_TRUE(server.ok());
  // Large enough that a client would ask for "100 Continue" first (a second
  // lost to a peer that never answers it), with a NUL and a line break that
  // must arrive as they are.
  std::string body = "[" + std::string(200 * 1024, 'x') + "]";
  // Both places fall among the x's after the opening bracket. A client that measured the body as a
  // C string would send only 10 bytes.
  body[10] = '\0';
  body[11] = '\n';
  eng::HttpOptions options(5);
  options.requestHeaders.Add("Content-Type", "application/json");
  options.requestHeaders.Add("X-Experience-API-Version", "1.0.3");
  options.requestHeaders.Add("Authorization", "Basic dTpw");
  // Limits the answer, not what is sent: the body posted here has 204802 bytes and must still go
  // through.
  options.maxBodyBytes = 1024;
  auto r = client.Post(server.Url("/xapi/statements"), body, options);
  ASSERT_TRUE(PollUntilDone(*r));
  EXPECT_TRUE(r->Succeeded()) << r->Error();
  EXPECT_EQ(r->Method(), eng::HttpMethod::Post);
  EXPECT_EQ(r->ResponseCode(), 200);
  EXPECT_EQ(r->Body(), R"(["a","b"])");
  EXPECT_EQ(r->Header("content-type").value_or(""), "application/json");

  const std::vector<Arrival> seen = Locked(mutex, arrivals);
  // Exactly one arrival also shows that the POST was not sent twice.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, body);
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].authorization, "Basic dTpw");
  EXPECT_EQ(seen[0].custom, "1.0.3");
  EXPECT_EQ(seen[0].expect, "");
}

TEST_F(CurlHttpTest, GetCarriesTheRequestHeaders) {
  std::mutex mutex;
  std::vector<Arrival> arrivals;
  LoopbackServer server([&](httplib::Server& s, LoopbackServer&) {
    s.Get("/xapi/statements", [&](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      // The parameter arrives as "a b" only if the client passes "a%20b" on untouched. Escaped a
      // second time it would be "a%2520b", which decodes to "a%20b".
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
  const std::vector<Arrival> seen = Locked(mutex, arrivals);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, "a b");
  EXPECT_EQ(seen[0].authorization, "Basic dTpw");
  EXPECT_EQ(seen[0].custom, "1.0.3");
}

// Nothing asks for a coded body: each request says "identity", and an answer
// coded anyway (a gzip body is not the file) fails and stores nothing, for a
// file, in memory and for a size query alike; "identity" itself is a plain body.
TEST_F(CurlHttpTest, ABodyCodedWithoutAskingIsRefused) {
  static const char kGzip[] =
      "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x2b\x4e\x4c\x4b\x2d\xa9\xd4\x31\xd5\x33\xd5\x09\x8c\x0f"
      "\x76\x74\x73\x0d\x89\xd4\x71\x04\x33\x80\x54\xa8\x1f\x98\x61\xc8\x05\x00\xef\x9b\x27\x0f\x26\x00"
      "\x00\x00";
  // The length is given explicitly because the data contains NUL bytes; the 1 taken off is the
  // terminator that the literal adds.
  const std::string coded(kGzip, sizeof kGzip - 1);
  std::mutex mutex;
  std::vector<std::string> asked;
  LoopbackServer server([&](httplib::Server& s, LoopbackServer&) {
    // Builds a handler for one coding and one body. Both are captured by value, since the
    // parameters are gone when the handler runs; the mutex and the list are captured by reference
    // and belong to the test.
    auto answer = [&](const char* coding, const std::string& body) {
      return [&, coding, body](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        asked.push_back(req.get_header_value("Accept-Encoding"));
        res.set_header("Content-Encoding", coding);
        res.set_content(body, "text/plain");
      };
    };
    s.Get("/gzip.txt", answer("gzip", coded));
    // The capital letter checks that the name of the coding is compared without regard to case.
    s.Get("/identity.txt", answer("Identity", "plain\n"));
  });
  struct Case {
    const char* name;
    eng::HttpMethod method;
    std::string file;
  };
  // The HEAD row brings no body at all, so the refusal there has to come from the header alone.
  for (const Case& c : {Case{"file", eng::HttpMethod::Get, At("marks.txt")}, Case{"memory", eng::HttpMethod::Get, ""},
                        Case{"size query", eng::HttpMethod::Head, ""}}) {
    SCOPED_TRACE(c.name);
    auto r = client.Send(c.method, server.Url("/gzip.txt"), eng::HttpOptions(5, c.file));
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->Failure(), eng::HttpFailure::Transfer);
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_EQ(r->Error(), "the answer is coded (Content-Encoding: gzip), which was not asked for");
    EXPECT_TRUE(r->Body().empty());
    EXPECT_FALSE(fs::exists(At("marks.txt")));
    EXPECT_FALSE(fs::exists(At("marks.txt.part")));
  }
  auto plain = client.Get(server.Url("/identity.txt"), eng::HttpOptions(5, At("plain.txt")));
  ASSERT_TRUE(PollUntilDone(*plain));
  EXPECT_TRUE(plain->Succeeded()) << plain->Error();
  EXPECT_EQ(ReadFile(At("plain.txt")), "plain\n");
  std::lock_guard<std::mutex> lock(mutex);
  // Four requests reached the server: three for the gzip path and one for the identity path.
  EXPECT_EQ(asked, std::vector<std::string>(4, "identity"));
}

// A request with credentials does not follow a redirect, so they never reach
// the host it points to; without them it is followed.
TEST_F(CurlHttpTest, GetWithCredentialsDoesNotFollowARedirect) {
  // Counted on a server thread and read by the test, hence atomic.
  std::atomic<int> reached{0};
  LoopbackServer elsewhere([&reached](httplib::Server& s, LoopbackServer&) {
    s.Get("/xapi/statements", [&reached](const httplib::Request&, httplib::Response& res) {
      ++reached;
      res.set_content("{}", "application/json");
    });
  });
  // The second server has a port of its own, so the redirect leads to another origin.
  const std::string target = elsewhere.Url("/xapi/statements");
  LoopbackServer server([&target](httplib::Server& s, LoopbackServer&) {
    s.Get("/xapi/statements",
          [&target](const httplib::Request&, httplib::Response& res) { res.set_redirect(target, 302); });
  });
  ASSERT_TRUE(server.ok() && elsewhere.ok());
  // The order matters because `reached` is not reset: it must still be 0 after the round with
  // credentials and becomes 1 in the round without.
  for (const bool credentials : {true, false}) {
    SCOPED_TRACE(credentials ? "with credentials" : "without");
    eng::HttpOptions options(5);
    // The lower-case name must be recognised as credentials too.
    if (credentials) options.requestHeaders.Add("authorization", "Basic dTpw");
    auto r = client.Get(server.Url("/xapi/statements?statementId=a"), options);
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->ResponseCode(), credentials ? 302 : 200) << r->Error();
    EXPECT_EQ(r->Succeeded(), !credentials);
    EXPECT_EQ(reached, credentials ? 0 : 1);
  }
}

// An error answer fails with its code and keeps its body for the caller; a
// redirect is not followed (the body would be lost or sent elsewhere); no
// answer, an answer past the limit, and headers that would smuggle in more
// lines each fail with the kind that says so.
TEST_F(CurlHttpTest, PostFailuresAreReported) {
  std::atomic<int> redirected{0};
  LoopbackServer server([&redirected](httplib::Server& s, LoopbackServer& self) {
    s.Post("/bad", [](const httplib::Request&, httplib::Response& res) {
      res.status = 400;
      res.set_content(R"({"error":"malformed"})", "application/json");
    });
    // 307 asks for the same method and body to be repeated, so a client that followed it would
    // post to /elsewhere and raise the counter.
    s.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/elsewhere", 307); });
    s.Post("/elsewhere", [&redirected](const httplib::Request&, httplib::Response& res) {
      ++redirected;
      res.set_content("[]", "application/json");
    });
    s.Post("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'x'), "application/json");
    });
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
    // The default lets rows without headers of their own leave this field out.
    eng::HttpHeaders headers = {};
  };
  eng::HttpHeaders injected;
  // Sent as it stands, the line break would end this header and start a second one.
  injected.Add("X-Experience-API-Version", "1.0.3\r\nX-Injected: yes");
  eng::HttpHeaders badName;
  badName.Add("Bad Name", "x");
  // The last two rows use /bad, which would answer 400. Code 0 therefore shows that the request
  // was never answered, because its headers were refused first.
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
    // Half a second is enough for the loopback answers and ends the stalled row early. The limit
    // of 16384 bytes is passed only by the 65536 bytes of /huge.
    eng::HttpOptions options(0.5);
    options.maxBodyBytes = 16 * 1024;
    options.requestHeaders = c.headers;
    auto r = client.Post(c.url, "[]", options);
    ASSERT_TRUE(PollUntilDone(*r));
    EXPECT_EQ(r->State(), eng::HttpState::Failed);
    EXPECT_EQ(r->ResponseCode(), c.code);
    EXPECT_EQ(r->Failure(), c.failure) << r->Error();
    EXPECT_FALSE(r->Error().empty());
    if (c.code == 400) {
      EXPECT_EQ(r->Body(), R"({"error":"malformed"})");
    }
  }
  // Checked after all rows, so it covers the whole run.
  EXPECT_EQ(redirected, 0);
}

}  // namespace

// A finished request may be released after its client is gone.
TEST(CurlHttpClientLifetime, FinishedRequestOutlivesItsClient) {
  // Declared outside the block, so it is destroyed after the client.
  std::shared_ptr<eng::HttpRequest> request;
  {
    plat::CurlHttpClient client;
    request = client.Get("http://127.0.0.1:9/nothing", eng::HttpOptions(5));
    // At most 500 rounds of 10 ms, about 5 seconds of waiting for the connection to be refused.
    for (int i = 0; i < 500 && !request->IsDone(); ++i) {
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(request->IsDone());
    client.Poll();
  }
  EXPECT_FALSE(request->Succeeded());
  // Destroys the request with its client already gone, so its clean-up must not reach back into
  // the client.
  request.reset();
}
