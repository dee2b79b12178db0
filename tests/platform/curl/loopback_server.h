#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 and a free port, serving on its own thread for
// the life of the object. Handlers that hold a connection open wait for
// `released` (set when the server goes) and never longer than a few seconds.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::function<void(httplib::Server&, LoopbackServer&)>& routes) {
    routes(server_, *this);
    // One request per connection: an idle kept-alive connection would hold
    // the server's stop for its whole keep-alive time.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    released = true;
    // A stop before the accept loop runs would be lost and the join would hang.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    thread_.join();
  }

  bool ok() const { return port_ > 0; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Sleeps in small steps until released or `seconds` have passed.
  void Hold(double seconds) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!released && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::atomic<bool> released{false};

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
};
