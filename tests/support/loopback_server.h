#pragma once
#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 and a free port, serving on its own thread for
// the life of the object. `routes` adds the handlers; a handler that holds a
// connection open waits with Hold, which ends as soon as the server goes, so
// that no test waits out a stalled answer.
class LoopbackServer {
 public:
  using Routes = std::function<void(httplib::Server&, LoopbackServer&)>;

  explicit LoopbackServer(const Routes& routes);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool ok() const { return port_ > 0; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path = "/") const;
  // "HEAD /a.mp4", "GET /a.mp4", ... in arrival order; a request with a
  // Range header ends with " Range: bytes=N-".
  std::vector<std::string> Seen() const;
  // Sleeps in small steps until the server goes or `seconds` have passed.
  void Hold(double seconds) const;
  bool released() const { return released_; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<bool> released_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> seen_;
  std::thread thread_;
};

// A body whose every byte depends on its offset, so that a shifted, cut or
// repeated copy shows.
std::string Pattern(size_t size);

// How one served file answers, and how it misbehaves.
struct ServedFile {
  std::string body;
  int status = 200;
  bool announceLength = true;           // false: no Content-Length, the body ends with the connection
  size_t cutAfter = std::string::npos;  // GET: the connection drops after this many body bytes
  double stallSeconds = 0;              // GET: silence before anything is answered
  size_t chunk = 64 * 1024;
  double pauseSeconds = 0;    // GET: between chunks
  long long headLength = -1;  // HEAD: announce this length instead of the body's
  // Validators sent with the answer (empty: none).
  std::string etag = {};
  std::string lastModified = {};
  bool ranges = false;       // answers Range (206, 416) and If-Range; otherwise a Range gets the whole body
  long long rangeShift = 0;  // a 206 starts this many bytes off where it was asked to
};

// A content server over a table of paths; anything else is 404.
class ContentServer {
 public:
  ContentServer();
  void Put(const std::string& path, ServedFile file);
  // "http://127.0.0.1:PORT/"
  std::string BaseUrl() const { return server_.Url("/"); }
  std::vector<std::string> Seen() const { return server_.Seen(); }
  bool ok() const { return server_.ok(); }

 private:
  void Answer(const httplib::Request& request, httplib::Response& response);
  // Narrows `file` to the range asked for; false when the answer is complete already (416).
  bool ServeRange(const httplib::Request& request, httplib::Response& response, ServedFile& file);
  ServedFile Find(const std::string& path);

  std::mutex mutex_;
  std::map<std::string, ServedFile> files_;
  LoopbackServer server_;  // last: it stops before the table goes
};

}  // namespace testsupport
