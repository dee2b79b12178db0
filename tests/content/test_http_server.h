#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace dltest {

struct HttpRequestLine {
  std::string method;  // "GET", "HEAD"
  std::string path;    // "/video.mp4"
};

// The server side of one connection, for a route to answer on.
class Exchange {
 public:
  Exchange(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
  // False once the peer has gone.
  bool Send(std::string_view bytes);
  // Waits until the server stops or `seconds` have passed.
  void Hold(double seconds) const;

 private:
  int fd_;
  const std::atomic<bool>& stopping_;
};

// A plain HTTP/1.1 server on 127.0.0.1 and a free port. Every connection gets
// its own thread and one answer, then is closed; all of them end when the
// server does, and no wait inside lasts longer than its bound.
class TestHttpServer {
 public:
  using Route = std::function<void(const HttpRequestLine&, Exchange&)>;

  explicit TestHttpServer(Route route);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool ok() const { return port_ > 0; }
  // "http://127.0.0.1:PORT/"
  std::string BaseUrl() const;
  // "HEAD /a.mp4", "GET /a.mp4", ... in arrival order.
  std::vector<std::string> Seen() const;

 private:
  void AcceptLoop();
  void Serve(int fd);

  Route route_;
  int listenFd_ = -1;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::vector<std::string> seen_;
};

// How one served file misbehaves.
struct ServedFile {
  std::string body;
  int status = 200;
  bool announceLength = true;           // false: no Content-Length, the body ends with the connection
  size_t cutAfter = std::string::npos;  // GET: the connection drops after this many body bytes
  double stallSeconds = 0;              // GET: silence before anything is answered
  size_t chunk = 64 * 1024;
  double pauseSeconds = 0;  // GET: between chunks
};

// A content server over a table of paths; anything else is 404.
class ContentServer {
 public:
  ContentServer();
  void Put(const std::string& path, ServedFile file);
  std::string BaseUrl() const { return server_.BaseUrl(); }
  std::vector<std::string> Seen() const { return server_.Seen(); }
  bool ok() const { return server_.ok(); }

 private:
  void Answer(const HttpRequestLine& request, Exchange& exchange);

  std::mutex mutex_;
  std::map<std::string, ServedFile> files_;
  TestHttpServer server_;
};

}  // namespace dltest
