/*
 * Runs a folder as a read-only HTTP site, optionally with a web page's folder beside it under
 * /app/. RunServe checks the arguments, registers the handlers, starts the signal thread, binds
 * and then blocks in the accept loop until a signal stops it. A GET is refused if its path climbs,
 * then mapped by Route to a redirect, a file or nothing, and a file goes to ServeFile, which
 * settles caching and ranges before streaming. The handlers refer to RunServe's local root and
 * page, so those must live as long as the server runs.
 */
#include "serve.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "bounded_server.h"
#include "byte_range.h"
#include "host_addresses.h"
#include "mime_type.h"
#include "served_path.h"

namespace fs = std::filesystem;

namespace tool {
namespace {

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
  // The tag takes the time in nanoseconds while the HTTP date has only whole seconds, so two saves
  // of equal size within one second can still be told apart by the tag.
  const std::string etag = EntityTag(size, std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
  const std::string date = HttpDate(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
  res.set_header("ETag", etag);
  res.set_header("Last-Modified", date);
  res.set_header("Accept-Ranges", "bytes");
  // Stored copies are asked about every time (a rebuilt page or a new
  // version file is seen at once) and cost a 304 when they still hold.
  res.set_header("Cache-Control", "no-cache");
  // Asked before the range: a client whose copy still holds gets a 304 whatever Range it sent. The
  // headers above are already set, so the 304 carries them too.
  if (MatchesEntityTag(req.get_header_value("If-None-Match"), etag)) {
    res.status = 304;
    return;
  }
  const RangeAnswer answer = AnswerRange(TakeRange(req), req.get_header_value("If-Range"), size, etag, date);
  res.status = answer.status;
  if (!answer.contentRange.empty()) res.set_header("Content-Range", answer.contentRange);
  // Content-Range is set by now, so the refusal keeps it; the body stays empty.
  if (answer.status == 416) {
    res.set_content("", "text/plain");
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  // The library calls this provider after ServeFile has returned, once per piece, so everything it
  // needs is captured by value. The shared pointer keeps the file open until the last copy of the
  // provider is gone.
  res.set_content_provider(
      static_cast<size_t>(answer.length), MimeType(file),
      [in, first = answer.first, bytesPerSecond, start](size_t offset, size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        size_t want = std::min(length, sizeof buffer);
        // A piece is a twentieth of a second's worth, capped by the buffer: at 100 KiB/s the rate
        // is 102400 and a piece 5120 bytes. The due time counts from the start of the answer, so
        // offset 51200 is due after 0.5 s. A late piece goes out at once and delays do not add up.
        if (bytesPerSecond > 0) {
          // Sent no faster than the rate: small pieces, each when it is due.
          want = std::min<size_t>(want, static_cast<size_t>(std::max(1LL, bytesPerSecond / 20)));
          std::this_thread::sleep_until(
              start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                          static_cast<double>(offset) / static_cast<double>(bytesPerSecond))));
        }
        // A read that reached the end leaves the stream failed, and seekg does nothing on a failed
        // stream. The offset counts within the answer, so the start of the range is added to it.
        in->clear();
        in->seekg(static_cast<std::streamoff>(first + offset));
        in->read(buffer, static_cast<std::streamsize>(want));
        std::streamsize n = in->gcount();
        // A short read is fine, since the library asks again from the new offset. Reading nothing
        // means the file shrank after its size was taken; returning false ends the transfer, as
        // the promised length cannot be met.
        return n > 0 && sink.write(buffer, static_cast<size_t>(n));
      });
}

// Where a request goes: a file of the content, a file of the page under
// /app/, or a redirect to the page's folder.
struct ServedFile {
  // At most one of the two is set; with neither, the request is answered 404.
  std::optional<fs::path> file;
  std::string redirect;
};

constexpr std::string_view kPagePrefix = "/app";

// With a page, "/" and "/app" redirect to "/app/", so that the page's relative links resolve
// inside its folder. The slash is part of the test: "/apple.mp4" still comes from the content,
// while "/app/js/a.js" becomes "/js/a.js" under the page folder. A content folder named "app" is
// hidden while a page is served.
ServedFile Route(const fs::path& root, const std::optional<fs::path>& page, const std::string& urlPath) {
  if (!page) return {ResolveServedPath(root, urlPath), {}};
  if (urlPath == "/" || urlPath == kPagePrefix) return {std::nullopt, std::string(kPagePrefix) + "/"};
  if (!urlPath.starts_with(std::string(kPagePrefix) + "/")) return {ResolveServedPath(root, urlPath), {}};
  std::string rest = urlPath.substr(kPagePrefix.size());
  if (rest.ends_with("/")) rest += "index.html";
  return {ResolveServedPath(*page, rest), {}};
}

// Compares the text only and resolves nothing, so another name for this machine still brings the
// warning.
bool IsLoopbackAddress(const std::string& bind) {
  return bind == "localhost" || bind == "::1" || bind.starts_with("127.");
}

// Stops the server on SIGINT, SIGTERM or SIGHUP; the signals are taken by a
// thread of their own, since a handler may not call into the server.
void StopOnSignals(httplib::Server& server) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  // Threads inherit the mask of the thread that creates them, so the ones started from here on
  // leave these signals to sigwait. Unblocked, a signal would end the process by its default
  // action.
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

// Returns 2 for a bad argument, 1 when the address cannot be bound or the accept loop fails, and 0
// after an orderly stop.
int RunServe(const Args& args) {
  if (args.positional.size() != 1) {
    std::fprintf(stderr,
                 "usage: aed360-content serve DIR [--page DIR] [--port N] [--bind ADDR] [--rate-limit KIB_PER_S]\n"
                 "                            [--workers N] [--client-timeout S]\n");
    return 2;
  }
  std::error_code ec;
  // ResolveServedPath needs a canonical root; this also fails for a folder that does not exist.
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
  // Widened before multiplying; 512 KiB/s becomes 524288, and 0 stays 0, which turns pacing off.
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

  std::optional<fs::path> page;
  if (auto dir = args.Option("page")) {
    page = fs::canonical(*dir, ec);
    if (ec || !fs::is_directory(*page)) {
      std::fprintf(stderr, "serve: --page %s is not a folder\n", dir->c_str());
      return 2;
    }
  }

  BoundedServer server(limits);
  // A page served from another origin may read the content, ranges included.
  server.set_default_headers({
      {"Access-Control-Allow-Origin", "*"},
      {"Access-Control-Expose-Headers", "Content-Length, Content-Range, Accept-Ranges, ETag"},
  });
  // Browsers send this preflight before a cross-origin request with headers such as If-None-Match;
  // they may reuse the answer for 600 seconds.
  server.Options(".*", [](const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, HEAD, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Range, If-Range, If-None-Match");
    res.set_header("Access-Control-Max-Age", "600");
  });
  // The library sends HEAD requests through the GET handlers as well.
  server.Get(".*", [&root, &page, bytesPerSecond](const httplib::Request& req, httplib::Response& res) {
    if (ClimbsOut(req.path)) {
      res.status = 403;
      res.set_content("forbidden\n", "text/plain");
      return;
    }
    const ServedFile served = Route(root, page, req.path);
    if (!served.redirect.empty()) {
      // The query is carried along: "/?x=1" leads to "/app/?x=1". It is cut from the raw target
      // because the path does not include it.
      const size_t query = req.target.find('?');
      res.set_redirect(served.redirect + (query == std::string::npos ? "" : req.target.substr(query)), 302);
      return;
    }
    if (!served.file) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    ServeFile(*served.file, req, res, bytesPerSecond);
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
  std::printf("Serving %s at http://%s:%d/\n", root.c_str(), host.c_str(), bound);
  if (page) std::printf("Serving the page %s at http://%s:%d/app/\n", page->c_str(), host.c_str(), bound);
  if (!IsLoopbackAddress(bind)) {
    std::fprintf(stderr,
                 "serve: WARNING: listening on %s, beyond this machine: anyone on the network can fetch the "
                 "content%s\n",
                 bind.c_str(), page ? " and the page" : "");
    // A wildcard address is not one to open in a browser, so the machine's own addresses are
    // listed instead.
    if (bind == "0.0.0.0" || bind == "::")
      for (const std::string& address : HostAddresses())
        std::printf("Reachable at http://%s:%d/%s\n", address.c_str(), bound, page ? "app/" : "");
  }
  // The next call blocks, and output to a pipe is buffered, so without the flush a program reading
  // the URLs would wait for them.
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}

}  // namespace tool
