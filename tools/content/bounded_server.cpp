#include "bounded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tool {
namespace {

using Clock = std::chrono::steady_clock;

Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Waits for `events` on the socket until `until`; false when it passed, the
// wait failed or the server stopped listening (a stop ends every wait soon).
bool Await(int fd, short events, Clock::time_point until, const std::atomic<socket_t>& listening) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0 || listening == INVALID_SOCKET) return false;
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 200)));
    if (ready > 0) return true;  // a hang-up or an error too: the read or write says which
    if (ready < 0 && errno != EINTR) return false;
  }
}

void AddressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  const int got = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                       : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  if (got != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&a);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&a);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  }
  ip = text;
}

// One connection's socket, every wait on it bounded: reads by the deadline
// of the request being read, writes by the longest a client may stall.
class BoundedStream : public httplib::Stream {
 public:
  BoundedStream(int fd, Clock::duration writeWait, const std::atomic<socket_t>& listening)
      : fd_(fd), writeWait_(writeWait), listening_(listening) {}

  // What is read from now on must have arrived by `deadline`.
  void ReadBy(Clock::time_point deadline) { readBy_ = deadline; }
  // The next request has started to arrive by `until`.
  bool AwaitRequest(Clock::time_point until) const { return next_ < end_ || Await(fd_, POLLIN, until, listening_); }

  bool is_readable() const override { return next_ < end_ || Await(fd_, POLLIN, readBy_, listening_); }
  bool is_writable() const override { return Await(fd_, POLLOUT, Clock::now() + writeWait_, listening_); }

  ssize_t read(char* ptr, size_t size) override {
    if (next_ == end_) {
      const ssize_t got = Receive();
      if (got <= 0) return got;
      next_ = 0;
      end_ = static_cast<size_t>(got);
    }
    const size_t n = std::min(size, end_ - next_);
    std::memcpy(ptr, buffer_ + next_, n);
    next_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      if (!is_writable()) return -1;
      const ssize_t sent = ::send(fd_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return sent;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { AddressOf(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { AddressOf(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  ssize_t Receive() {
    for (;;) {
      if (!Await(fd_, POLLIN, readBy_, listening_)) return -1;
      const ssize_t got = ::recv(fd_, buffer_, sizeof buffer_, MSG_DONTWAIT);
      if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return got;
    }
  }

  const int fd_;
  const Clock::duration writeWait_;
  const std::atomic<socket_t>& listening_;
  Clock::time_point readBy_ = Clock::now();
  char buffer_[4096];
  size_t next_ = 0;
  size_t end_ = 0;
};

}  // namespace

BoundedServer::BoundedServer(const ConnectionLimits& limits) : limits_(limits) {
  new_task_queue = [workers = std::max<size_t>(1, limits.workers)] { return new httplib::ThreadPool(workers); };
}

int BoundedServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  // The library listens with a backlog of 5: a burst of connections beyond
  // it waits for the client's SYN to be resent, a second or more each.
  if (bound > 0) ::listen(svr_sock_, SOMAXCONN);
  return bound;
}

bool BoundedServer::process_and_close_socket(socket_t sock) {
  const Clock::duration client = Seconds(limits_.clientSeconds);
  BoundedStream stream(sock, client, svr_sock_);
  // The first request counts from the connection: a silent client is no better off.
  Clock::time_point deadline = Clock::now() + client;
  bool ok = true;
  for (size_t n = 0; n < limits_.requestsPerConnection && svr_sock_ != INVALID_SOCKET; ++n) {
    if (n > 0) {
      if (!stream.AwaitRequest(Clock::now() + Seconds(limits_.idleSeconds))) break;
      deadline = Clock::now() + client;
    }
    stream.ReadBy(deadline);
    bool closed = false;
    ok = process_request(stream, n + 1 == limits_.requestsPerConnection, closed, nullptr);
    if (!ok || closed) break;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace tool
