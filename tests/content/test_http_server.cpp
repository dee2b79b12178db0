/*
 * Runs a small HTTP server on the loopback address and, on top of it, a table of files whose
 * answers can be cut, stalled or slowed. An accept thread starts one thread per connection, which
 * reads the request head, records the request line and hands the route an Exchange to answer on.
 * The loops wait briefly and recheck the stopping flag, which the destructor sets before it joins
 * the threads. One mutex guards the request and thread lists; the file table has its own.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace dltest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollMs = 20;
constexpr double kReadLimitSeconds = 5;

// Reads up to the blank line that ends the request head.
bool ReadHead(int fd, const std::atomic<bool>& stopping, std::string* head) {
  const auto end = Clock::now() + std::chrono::duration<double>(kReadLimitSeconds);
  char buffer[4096];
  while (head->find("\r\n\r\n") == std::string::npos) {
    if (stopping || Clock::now() > end || head->size() > 64 * 1024) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    head->append(buffer, static_cast<size_t>(n));
  }
  return true;
}

HttpRequestLine ParseRequestLine(const std::string& head) {
  HttpRequestLine line;
  size_t space = head.find(' ');
  // For "GET /a.mp4 HTTP/1.1" the spaces are at 3 and 10, so the path is 6 characters from 4. With
  // no space at all, space + 1 wraps to 0 and this search fails too.
  size_t second = head.find(' ', space + 1);
  if (space == std::string::npos || second == std::string::npos) return line;
  line.method = head.substr(0, space);
  line.path = head.substr(space + 1, second - space - 1);
  return line;
}

std::string StatusText(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

bool Exchange::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (stopping_) return false;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    // MSG_NOSIGNAL makes a send to a closed peer return an error; without it SIGPIPE would by
    // default end the test process. A send may also take part of the bytes, hence the loop.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void Exchange::Hold(double seconds) const {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!stopping_ && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

TestHttpServer::TestHttpServer(Route route) : route_(std::move(route)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return;
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, which getsockname reads back. An early return leaves
  // port_ at -1 and starts no thread, so ok() is false.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    return;
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stopping_ = true;
  // The acceptor goes first, so no connection is added afterwards. The others are joined without
  // the lock, since Serve needs it to record its request and the two would deadlock.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(connections_);
  }
  for (std::thread& t : threads) t.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<std::string> TestHttpServer::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

void TestHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void TestHttpServer::Serve(int fd) {
  std::string head;
  if (ReadHead(fd, stopping_, &head)) {
    HttpRequestLine line = ParseRequestLine(head);
    {
      // Recorded before the route answers, so a client that has its answer finds its request in
      // Seen().
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back(line.method + " " + line.path);
    }
    Exchange exchange(fd, stopping_);
    route_(line, exchange);
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

// server_ is the last member: it starts its threads once the table and mutex exist, and is
// destroyed, joining them, before those go.
ContentServer::ContentServer()
    : server_([this](const HttpRequestLine& request, Exchange& exchange) { Answer(request, exchange); }) {}

void ContentServer::Put(const std::string& path, ServedFile file) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = std::move(file);
}

void ContentServer::Answer(const HttpRequestLine& request, Exchange& exchange) {
  // Copied under the lock, so a slow answer neither blocks Put nor changes when the path is
  // replaced.
  ServedFile file;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(request.path);
    if (it != files_.end()) {
      file = it->second;
    } else {
      file.status = 404;
      file.body = "not here";
    }
  }
  const bool head = request.method == "HEAD";
  if (!head && file.stallSeconds > 0) {
    exchange.Hold(file.stallSeconds);
    return;
  }
  std::string headers = "HTTP/1.1 " + std::to_string(file.status) + " " + StatusText(file.status) + "\r\n";
  // States the full length even when cutAfter is shorter: a 16-byte body cut at 6 announces 16, so
  // the client can tell it was cut.
  if (file.announceLength) headers += "Content-Length: " + std::to_string(file.body.size()) + "\r\n";
  headers += "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
  if (!exchange.Send(headers) || head) return;
  const size_t end = std::min(file.body.size(), file.cutAfter);
  // chunk must be above zero, or `at` would not advance.
  for (size_t at = 0; at < end;) {
    const size_t n = std::min(file.chunk, end - at);
    if (!exchange.Send(std::string_view(file.body).substr(at, n))) return;
    at += n;
    if (file.pauseSeconds > 0) exchange.Hold(file.pauseSeconds);
  }
}

}  // namespace dltest
