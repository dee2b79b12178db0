// The version check with a large version file, at the second start: the
// stored copy and the server's list the same N lines (16,384, 65,536 and
// 262,144 unless told; 262,144 short lines stay under the 1 MiB cap). For each
// N it prints the comparison alone (both lists read and compared on this
// thread) and the whole check as the application runs it against a content
// server on loopback: the time until it is done and the main thread's
// longest frame meanwhile. Run it on all cores and on two:
//   version_bench [--lines N]...
//   taskset -c 0,1 version_bench
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/download_manager.h"
#include "content/versioning.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/curl/curl_http_client.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// N lines filling the 1 MiB cap: names as long as the cap leaves room for,
// sharing all but their last characters (the costliest to tell apart), as
// many distinct ones as that length allows; every version 1.
std::string VersionText(int lines) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int perLine = std::max(4, (1 << 20) / lines);
  const int nameLength = perLine - 3;  // ",1\n"
  std::string text;
  text.reserve(static_cast<size_t>(perLine) * static_cast<size_t>(lines));
  std::string name(static_cast<size_t>(nameLength), 'f');
  for (int n = 0; n < lines; ++n) {
    int rest = n;
    for (int i = nameLength - 1; i >= 0 && i >= nameLength - 4; --i) {
      name[static_cast<size_t>(i)] = kDigits[rest % 62];
      rest /= 62;
    }
    text += name;
    text += ",1\n";
  }
  return text;
}

double CompareMs(const std::string& text) {
  const Clock::time_point start = Clock::now();
  aed::ParseResult<aed::Versioning> local = aed::Versioning::Create(std::string_view(text));
  aed::ParseResult<aed::Versioning> server = aed::Versioning::Create(std::string_view(text));
  local.value->IsEqual(*server.value);
  const double ms = Ms(Clock::now() - start);
  if (!local.value->filesVersion.back().isCorrectVersion) std::fprintf(stderr, "version_bench: not marked\n");
  return ms;
}

struct CheckFigures {
  double totalMs = 0;
  double longestFrameMs = 0;
  size_t frames = 0;
  bool done = false;
};

CheckFigures WholeCheck(const std::string& stored, const std::string& published, const fs::path& dir) {
  httplib::Server server;
  server.Get("/version.txt", [&published](const httplib::Request&, httplib::Response& res) {
    res.set_content(published, "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });

  CheckFigures figures;
  {
    auto engine = std::make_unique<eng::Engine>();
    engine->Install(std::make_unique<plat::CurlHttpClient>());
    engine->persistentDataPath = dir.string();
    eng::WriteTextFileAtomic((dir / "videos" / "version.txt").string(), stored);
    eng::Object* holder = engine->CreateObject("MainManager");
    aed::DownloadManager* downloads = holder->AddComponent<aed::DownloadManager>();
    downloads->serverUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
    downloads->storagePathFolderName = "videos";
    engine->Tick(1.0 / 60);

    const Clock::time_point start = Clock::now();
    const eng::RoutineHandle check = downloads->StartRoutine(downloads->VersioningCheck());
    while (engine->routines().IsRunning(check) && Ms(Clock::now() - start) < 900000) {
      const Clock::time_point before = Clock::now();
      engine->Tick(1.0 / 60);
      figures.longestFrameMs = std::max(figures.longestFrameMs, Ms(Clock::now() - before));
      ++figures.frames;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    figures.totalMs = Ms(Clock::now() - start);
    figures.done = !engine->routines().IsRunning(check) && downloads->FileVersion &&
                   downloads->FileVersion->filesVersion.back().isCorrectVersion == (stored == published);
  }
  server.stop();
  serving.join();
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--lines") counts.push_back(std::atoi(argv[i + 1]));
  if (counts.empty()) counts = {16384, 65536, 262144};

  eng::Log::SetStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("version_bench." + std::to_string(::getpid()));
  bool allDone = true;
  for (int lines : counts) {
    const std::string text = VersionText(lines);
    const double compare = CompareMs(text);
    const CheckFigures same = WholeCheck(text, text, dir);
    // Every version bumped: each stored name is looked for on the disk.
    std::string bumped = text;
    for (size_t at = bumped.find(",1\n"); at != std::string::npos; at = bumped.find(",1\n", at + 3))
      bumped[at + 1] = '2';
    const CheckFigures changed = WholeCheck(text, bumped, dir);
    allDone = allDone && same.done && changed.done;
    std::printf(
        "version_bench: %d lines (%zu bytes): comparison %.2f ms; whole check %s in %.0f ms over %zu frames, "
        "longest frame %.3f ms; every version changed: %s in %.0f ms, longest frame %.3f ms\n",
        lines, text.size(), compare, same.done ? "done" : "NOT done", same.totalMs, same.frames, same.longestFrameMs,
        changed.done ? "done" : "NOT done", changed.totalMs, changed.longestFrameMs);
    std::fflush(stdout);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return allDone ? 0 : 1;
}
