#include "serve.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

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

void ServeFile(const fs::path& file, httplib::Response& res) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  if (ec || !*in) {
    res.status = 500;
    return;
  }
  // Streamed from disk in pieces: a video is never held in memory whole.
  res.set_content_provider(static_cast<size_t>(size), ContentType(file),
                           [in](size_t offset, size_t length, httplib::DataSink& sink) {
                             char buffer[64 * 1024];
                             in->clear();
                             in->seekg(static_cast<std::streamoff>(offset));
                             in->read(buffer, static_cast<std::streamsize>(std::min(length, sizeof buffer)));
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
    std::fprintf(stderr, "usage: aed360-content serve DIR [--port N] [--bind ADDR]\n");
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

  httplib::Server server;
  server.Get(".*", [&root](const httplib::Request& req, httplib::Response& res) {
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
    ServeFile(*file, res);
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
  });

  StopOnSignals(server);
  int bound = *port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, static_cast<int>(*port)) ? static_cast<int>(*port) : -1);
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
