// Downloads a large file from a loopback server (aed360-content serve, which
// streams from disk) through the content client, beside `curl -o` and
// `curl -o` followed by an fsync of the file (the durability the client
// gives) in the same run. Prints the client's phases (HEAD, first byte,
// transfer, flush), the main thread's frame times during the download and the
// growth of its peak resident memory. Run it on all cores and on two:
//   download_bench [--size-mb N] [--dir DIR]
//   taskset -c 0,1 download_bench
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/download_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/curl/curl_http_client.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;
const char* kVideo = "bench.mp4";

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

bool WriteLargeFile(const std::string& path, long long bytes) {
  std::vector<char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  for (long long left = bytes; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<long long>(left, static_cast<long long>(block.size())));
    if (std::fwrite(block.data(), 1, n, f) != n) {
      std::fclose(f);
      return false;
    }
    left -= static_cast<long long>(n);
  }
  return std::fclose(f) == 0;
}

pid_t Spawn(std::vector<std::string> args, int outFd) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Our content server in a process of its own (its memory is not the
// client's); returns its pid and sets *url from the line it prints.
pid_t StartServer(const std::string& root, std::string* url) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = Spawn({AED360_CONTENT_TOOL, "serve", root, "--port", "0"}, fds[1]);
  ::close(fds[1]);
  std::string line;
  char c = 0;
  while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fds[0]);
  const size_t at = line.find("http://");
  if (pid <= 0 || at == std::string::npos) return -1;
  *url = line.substr(at);
  return pid;
}

bool FsyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// `curl -o`, and with `sync` the fsync of its file after it: seconds, or -1.
double TimeCurl(const std::string& url, const std::string& out, bool sync) {
  const auto start = Clock::now();
  const pid_t pid = Spawn({"curl", "-s", "-f", "-o", out, url}, -1);
  if (pid < 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  if (sync && !FsyncFile(out)) return -1;
  return Seconds(Clock::now() - start);
}

long long StatusKilobytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return std::atoll(line.c_str() + prefix.size());
  return -1;
}

// Starts the peak resident size afresh at the current one.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Frame times in buckets of 10 us (the last holds everything longer): made
// before the download, so that counting allocates nothing during it.
class FrameTimes {
 public:
  void Add(double ms) {
    const size_t bucket = std::min(counts_.size() - 1, static_cast<size_t>(ms * 100.0));
    ++counts_[bucket];
    ++frames_;
    max_ = std::max(max_, ms);
  }
  size_t frames() const { return frames_; }
  double max() const { return max_; }
  // The upper edge of the bucket holding the p-th frame.
  double Percentile(double p) const {
    const size_t rank = static_cast<size_t>(p * static_cast<double>(frames_));
    size_t seen = 0;
    for (size_t b = 0; b < counts_.size(); ++b) {
      seen += counts_[b];
      if (seen > rank) return std::min(max_, static_cast<double>(b + 1) / 100.0);
    }
    return max_;
  }

 private:
  std::vector<unsigned> counts_ = std::vector<unsigned>(20000);
  size_t frames_ = 0;
  double max_ = 0;
};

struct ClientRun {
  double seconds = -1;  // until the file is stored, -1 when it was not
  double head = -1, firstByte = -1, lastByte = -1;  // since the start
  long long baselineKb = 0;
  long long peakKb = 0;
  FrameTimes frames;  // the main thread's work in each frame
};

// One download through the content client, one engine frame at a time; with
// `fps` above zero the frames are paced as a display would pace them.
ClientRun RunClient(const std::string& serverUrl, const std::string& dataDir, double fps) {
  ClientRun run;
  eng::Engine engine;
  engine.Install(std::make_unique<plat::CurlHttpClient>());
  engine.persistentDataPath = dataDir;
  eng::Object* holder = engine.CreateObject("MainManager");
  auto* downloads = holder->AddComponent<aed::DownloadManager>();
  downloads->serverUrl = serverUrl;
  downloads->storagePathFolderName = "videos";
  aed::VideoDataToSelect entry;
  entry.videoName_url = kVideo;
  entry.bookmarkname_url = "bench_bookmarks.txt";
  entry.bookPOIName_url = "bench_poi.txt";
  entry.bundleName_url = "bench.zip";
  entry.experienceFilter = {aed::ScenarioT::ExtraOspedaliero, aed::DaeT::Zoll, aed::LanguageT::en};
  downloads->DBvideo.push_back(entry);
  engine.Tick(0);

  bool complete = false;
  ResetPeakMemory();
  run.baselineKb = StatusKilobytes("VmRSS");
  const auto start = Clock::now();
  downloads->StartDownload(
      entry.experienceFilter, nullptr, [&] { complete = true; }, nullptr);
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0));
  auto next = Clock::now();
  auto last = next;
  while (engine.routines().IsRunning(downloads->downloadRoutine)) {
    if (Seconds(Clock::now() - start) > 900) break;
    const auto now = Clock::now();
    engine.Tick(Seconds(now - last));
    last = now;
    const auto worked = Clock::now();
    run.frames.Add(Seconds(worked - now) * 1000.0);
    const double at = Seconds(worked - start);
    const std::shared_ptr<eng::HttpRequest>& video = downloads->videoWebRequest;
    if (video && video->Method() == eng::HttpMethod::Get) {
      if (run.head < 0) run.head = at;
      if (run.firstByte < 0 && video->BytesReceived() > 0) run.firstByte = at;
      if (run.lastByte < 0 && video->BytesTotal() > 0 && video->BytesReceived() == video->BytesTotal())
        run.lastByte = at;
    }
    if (fps > 0) {
      next += frame;
      std::this_thread::sleep_until(next);
    }
  }
  const double elapsed = Seconds(Clock::now() - start);
  run.peakKb = StatusKilobytes("VmHWM");
  if (complete) run.seconds = elapsed;
  return run;
}

void Report(const char* what, double seconds, double fileMiB, double curlSeconds, double syncedSeconds) {
  if (seconds < 0) {
    std::printf("%-24s failed\n", what);
    return;
  }
  std::printf("%-24s %7.2f s %8.1f MiB/s", what, seconds, fileMiB / seconds);
  if (curlSeconds > 0) std::printf("  x curl -o %.2f", curlSeconds / seconds);
  if (syncedSeconds > 0) std::printf("  x curl -o + fsync %.2f", syncedSeconds / seconds);
  std::printf("\n");
}

void Details(const ClientRun& run) {
  if (run.seconds < 0) return;
  std::printf("%-24s HEAD %.3f s, first byte +%.3f s, transfer +%.2f s, flush +%.2f s\n", "", run.head,
              run.firstByte - run.head, run.lastByte - run.firstByte, run.seconds - run.lastByte);
  std::printf("%-24s frames %zu: median %.2f ms, p99 %.2f ms, max %.2f ms\n", "", run.frames.frames(),
              run.frames.Percentile(0.5), run.frames.Percentile(0.99), run.frames.max());
  std::printf("%-24s peak RSS %.1f MiB, %.1f MiB over the %.1f MiB before the download\n", "", run.peakKb / 1024.0,
              (run.peakKb - run.baselineKb) / 1024.0, run.baselineKb / 1024.0);
}

double Best(double a, double b) { return a < 0 ? b : (b < 0 ? a : std::min(a, b)); }

}  // namespace

int main(int argc, char** argv) {
  long long sizeMb = 1024;
  std::string base = fs::temp_directory_path().string();
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string flag = argv[k];
    if (flag == "--size-mb")
      sizeMb = std::atoll(argv[k + 1]);
    else if (flag == "--dir")
      base = argv[k + 1];
  }
  std::string tmpl = base + "/aed360-dlbench-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = tmpl;
  const std::string served = dir + "/served";
  fs::create_directories(served);
  const long long bytes = sizeMb * 1024 * 1024;
  if (!WriteLargeFile(served + "/" + kVideo, bytes)) {
    std::fprintf(stderr, "cannot write the test file\n");
    return 1;
  }
  std::ofstream(served + "/bench_bookmarks.txt") << "q,1,t,a,b,1\n";
  std::ofstream(served + "/bench_poi.txt") << "p_1_2_0_0_0\n";

  std::string url;
  const pid_t server = StartServer(served, &url);
  if (server < 0) {
    std::fprintf(stderr, "cannot start the server\n");
    return 1;
  }
  eng::Log::SetStderr(false);

  const double fileMiB = static_cast<double>(bytes) / kMiB;
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  std::printf("file: %.0f MiB from %s (%d cores)\n", fileMiB, url.c_str(), cores);
  const std::string curlOut = dir + "/curl.out";
  // Alternated, best of two each, so that a busy moment of the machine does not pick the winner.
  double curlSeconds = -1, syncedSeconds = -1;
  ClientRun paced, unpaced;
  for (int round = 0; round < 2; ++round) {
    curlSeconds = Best(curlSeconds, TimeCurl(url + kVideo, curlOut, false));
    fs::remove(curlOut);
    syncedSeconds = Best(syncedSeconds, TimeCurl(url + kVideo, curlOut, true));
    fs::remove(curlOut);
    ClientRun p = RunClient(url, dir + "/paced", 60);
    fs::remove_all(dir + "/paced");
    if (p.seconds > 0 && (paced.seconds < 0 || p.seconds < paced.seconds)) paced = std::move(p);
    ClientRun u = RunClient(url, dir + "/unpaced", 0);
    fs::remove_all(dir + "/unpaced");
    if (u.seconds > 0 && (unpaced.seconds < 0 || u.seconds < unpaced.seconds)) unpaced = std::move(u);
  }

  Report("curl -o", curlSeconds, fileMiB, -1, -1);
  Report("curl -o + fsync", syncedSeconds, fileMiB, curlSeconds, -1);
  Report("client, 60 fps frames", paced.seconds, fileMiB, curlSeconds, syncedSeconds);
  Details(paced);
  Report("client, unpaced frames", unpaced.seconds, fileMiB, curlSeconds, syncedSeconds);
  Details(unpaced);

  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  fs::remove_all(dir);
  return paced.seconds > 0 && unpaced.seconds > 0 && curlSeconds > 0 ? 0 : 1;
}
