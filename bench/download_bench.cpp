// Downloads a large file from a loopback server through the content client
// and compares its time with `curl -o` of the same file in the same run; also
// reports the client's peak resident memory while it downloads (the file goes
// to disk). Usage: download_bench [--size-mb N] [--dir DIR]
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Serves the files of `root` in a child process, so that its memory is not
// counted as the client's. Returns the child's pid and sets *port.
pid_t StartServer(const std::string& root, int* port) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    httplib::Server server;
    server.set_mount_point("/", root);
    const int bound = server.bind_to_any_port("127.0.0.1");
    if (::write(fds[1], &bound, sizeof bound) != sizeof bound) ::_exit(1);
    ::close(fds[1]);
    server.listen_after_bind();
    ::_exit(0);
  }
  ::close(fds[1]);
  if (pid < 0 || ::read(fds[0], port, sizeof *port) != sizeof *port || *port <= 0) {
    ::close(fds[0]);
    return -1;
  }
  ::close(fds[0]);
  return pid;
}

double TimeCurl(const std::string& url, const std::string& out) {
  std::vector<std::string> args = {"curl", "-s", "-f", "-o", out, url};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (::posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double elapsed = Seconds(Clock::now() - start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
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

struct ClientRun {
  double seconds = -1;
  long long baselineKb = 0;
  long long peakKb = 0;
  long long frames = 0;
  double transferSeconds = -1;  // until the last byte arrived; the rest is the flush to disk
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
  entry.expirienceFilter = {aed::ScenarioT::ExtraOspedaliero, aed::DaeT::Zoll, aed::LanguageT::en};
  downloads->DBvideo.push_back(entry);
  engine.Tick(0);

  bool complete = false;
  ResetPeakMemory();
  run.baselineKb = StatusKilobytes("VmRSS");
  const auto start = Clock::now();
  downloads->StartDownload(
      entry.expirienceFilter, nullptr, [&] { complete = true; }, nullptr);
  const auto frame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0));
  auto next = Clock::now();
  auto last = next;
  while (engine.routines().IsRunning(downloads->downloadRoutine)) {
    if (Seconds(Clock::now() - start) > 600) break;
    const auto now = Clock::now();
    engine.Tick(Seconds(now - last));
    last = now;
    ++run.frames;
    const std::shared_ptr<eng::HttpRequest>& video = downloads->videoWebRequest;
    if (run.transferSeconds < 0 && video && video->Method() == eng::HttpMethod::Get && video->BytesTotal() > 0 &&
        video->BytesReceived() == video->BytesTotal())
      run.transferSeconds = Seconds(Clock::now() - start);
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

void Report(const char* what, double seconds, double fileMiB, double curlSeconds) {
  if (seconds < 0) {
    std::printf("%-22s failed\n", what);
    return;
  }
  std::printf("%-22s %7.2f s  %8.1f MiB/s", what, seconds, fileMiB / seconds);
  if (curlSeconds > 0) std::printf("  throughput ratio to curl %.2f", curlSeconds / seconds);
  std::printf("\n");
}

void Details(const ClientRun& run) {
  std::printf("%-22s last byte after %.2f s (then the flush to disk), %lld frames\n", "", run.transferSeconds,
              run.frames);
  std::printf("%-22s peak RSS %.1f MiB (%.1f MiB before the download)\n", "", run.peakKb / 1024.0,
              run.baselineKb / 1024.0);
}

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

  int port = 0;
  const pid_t server = StartServer(served, &port);
  if (server < 0) {
    std::fprintf(stderr, "cannot start the server\n");
    return 1;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  eng::Log::SetStderr(false);

  const double fileMiB = static_cast<double>(bytes) / kMiB;
  std::printf("file: %.0f MiB from %s\n", fileMiB, url.c_str());
  const std::string curlOut = dir + "/curl.out";
  double curlSeconds = TimeCurl(url + kVideo, curlOut);
  fs::remove(curlOut);
  const ClientRun paced = RunClient(url, dir + "/paced", 60);
  fs::remove_all(dir + "/paced");
  const ClientRun unpaced = RunClient(url, dir + "/unpaced", 0);
  fs::remove_all(dir + "/unpaced");
  const double curlAgain = TimeCurl(url + kVideo, curlOut);
  fs::remove(curlOut);
  if (curlAgain > 0 && (curlSeconds < 0 || curlAgain < curlSeconds)) curlSeconds = curlAgain;

  Report("curl -o (best of 2)", curlSeconds, fileMiB, -1);
  Report("client, 60 fps frames", paced.seconds, fileMiB, curlSeconds);
  Details(paced);
  Report("client, unpaced", unpaced.seconds, fileMiB, curlSeconds);
  Details(unpaced);

  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  fs::remove_all(dir);
  return paced.seconds > 0 && unpaced.seconds > 0 && curlSeconds > 0 ? 0 : 1;
}
