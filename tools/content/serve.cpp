#include "serve.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "bounded_server.h"
#include "byte_range.h"
#include "served_path.h"

namespace fs = std::filesystem;

namespace tool {
namespace {

const char* ContentType(const fs::path& path) {
  const std::string ext = path.extension().string();
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".zip") return "application/zip";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

// The request's Range is answered here; the library's own range handling
// (which also cuts 200 answers) is kept out of it.
std::string TakeRange(const httplib::Request& req) {
  const_cast<httplib::Request&>(req).ranges.clear();
  return req.get_header_value("Range");
}

// Streams [first, first + length) of the file from disk in pieces: a video is
// never held in memory whole. `bytesPerSecond` above zero paces the answer.
void ServeFile(const fs::path& file, const httplib::Request& req, httplib::Response& res, long long bytesPerSecond) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  const auto modified = fs::last_write_time(file, ec);
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  if (ec || !*in) {
    res.status = 500;
    return;
  }
  const auto sinceEpoch = std::chrono::file_clock::to_sys(modified).time_since_epoch();
  const std::string etag = EntityTag(size, std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
  const std::string date = HttpDate(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
  res.set_header("ETag", etag);
  res.set_header("Last-Modified", date);
  res.set_header("Accept-Ranges", "bytes");
  const RangeAnswer answer = AnswerRange(TakeRange(req), req.get_header_value("If-Range"), size, etag, date);
  res.status = answer.status;
  if (!answer.contentRange.empty()) res.set_header("Content-Range", answer.contentRange);
  if (answer.status == 416) {
    res.set_content("", "text/plain");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  res.set_content_provider(
      static_cast<size_t>(answer.length), ContentType(file),
      [in, first = answer.first, bytesPerSecond, start](size_t offset, size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        size_t want = std::min(length, sizeof buffer);
        if (bytesPerSecond > 0) {
          // Sent no faster than the rate: small pieces, each when it is due.
          want = std::min<size_t>(want, static_cast<size_t>(std::max(1LL, bytesPerSecond / 20)));
          std::this_thread::sleep_until(
              start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                          static_cast<double>(offset) / static_cast<double>(bytesPerSecond))));
        }
        in->clear();
        in->seekg(static_cast<std::streamoff>(first + offset));
        in->read(buffer, static_cast<std::streamsize>(want));
        std::streamsize n = in->gcount();
        return n > 0 && sink.write(buffer, static_cast<size_t>(n));
      });
}

// Stops the server on SIGINT, SIGTERM or SIGHUP; the signals are taken by a
// thread of their own, since a handler may not call into the server.
void StopOnSignals(httplib::Server& server) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set, &server] {
    int sig = 0;
    sigwait(&set, &sig);
    // A stop before the accept loop runs would be lost.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
  }).detach();
}

}  // namespace

int RunServe(const Args& args) {
  if (args.positional.size() != 1) {
    std::fprintf(stderr,
                 "usage: aed360-content serve DIR [--port N] [--bind ADDR] [--rate-limit KIB_PER_S] [--workers N]\n"
                 "                            [--client-timeout S]\n");
    return 2;
  }
  std::error_code ec;
  const fs::path root = fs::canonical(args.positional[0], ec);
  if (ec || !fs::is_directory(root)) {
    std::fprintf(stderr, "serve: %s is not a folder\n", args.positional[0].c_str());
    return 2;
  }
  const auto port = ParseInt(args.Option("port").value_or("8360"));
  if (!port || *port < 0 || *port > 65535) {
    std::fprintf(stderr, "serve: --port needs a number from 0 to 65535\n");
    return 2;
  }
  const std::string bind = args.Option("bind").value_or("127.0.0.1");
  const auto rate = ParseInt(args.Option("rate-limit").value_or("0"));
  if (!rate || *rate < 0) {
    std::fprintf(stderr, "serve: --rate-limit needs a number of KiB per second (0: no limit)\n");
    return 2;
  }
  const long long bytesPerSecond = static_cast<long long>(*rate) * 1024;
  ConnectionLimits limits;
  const auto workers = ParseInt(args.Option("workers").value_or(std::to_string(limits.workers)));
  if (!workers || *workers < 1 || *workers > 4096) {
    std::fprintf(stderr, "serve: --workers needs a number from 1 to 4096\n");
    return 2;
  }
  limits.workers = static_cast<size_t>(*workers);
  const auto clientSeconds = ParseSeconds(args.Option("client-timeout").value_or("10"));
  if (!clientSeconds || *clientSeconds <= 0 || *clientSeconds > 3600) {
    std::fprintf(stderr, "serve: --client-timeout needs a number of seconds above 0 and up to 3600\n");
    return 2;
  }
  limits.clientSeconds = *clientSeconds;

  BoundedServer server(limits);
  server.Get(".*", [&root, bytesPerSecond](const httplib::Request& req, httplib::Response& res) {
    if (ClimbsOut(req.path)) {
      res.status = 403;
      res.set_content("forbidden\n", "text/plain");
      return;
    }
    auto file = ResolveServedPath(root, req.path);
    if (!file) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    ServeFile(*file, req, res, bytesPerSecond);
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    const std::string range = req.get_header_value("Range");
    if (range.empty())
      std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    else
      std::fprintf(stderr, "%s %s %d Range: %s\n", req.method.c_str(), req.path.c_str(), res.status, range.c_str());
  });

  StopOnSignals(server);
  const int bound = server.Bind(bind, static_cast<int>(*port));
  if (bound <= 0) {
    std::fprintf(stderr, "serve: cannot listen on %s:%ld\n", bind.c_str(), *port);
    return 1;
  }
  const std::string host = bind.find(':') != std::string::npos ? "[" + bind + "]" : bind;
  if (bind != "127.0.0.1" && bind != "::1" && bind != "localhost")
    std::fprintf(stderr, "serve: listening beyond this machine on %s\n", bind.c_str());
  std::printf("Serving %s at http://%s:%d/\n", root.c_str(), host.c_str(), bound);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}

}  // namespace tool
