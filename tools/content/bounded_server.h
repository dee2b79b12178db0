#pragma once
#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace tool {

// How long one client may hold one of the server's workers.
struct ConnectionLimits {
  // Workers answering at once; a connection takes one for as long as it lasts.
  size_t workers = 64;
  // Seconds a client has to send the whole of a request, from its
  // connection (or the end of its last answer); and the longest a write may
  // wait for the client to take more of an answer.
  double clientSeconds = 10;
  // Seconds an idle kept-alive connection waits for its next request.
  double idleSeconds = 5;
  size_t requestsPerConnection = 100;
};

// An HTTP server whose clients cannot starve the others: a client that
// sends its request slowly (however steadily it trickles) or stops taking
// its answer is dropped after the limits above, so a worker is never held
// by a client that does not move.
class BoundedServer : public httplib::Server {
 public:
  explicit BoundedServer(const ConnectionLimits& limits);

  // Binds as bind_to_port does (port 0: a free one) with room for a class
  // connecting at once; the port, or -1.
  int Bind(const std::string& host, int port);

 private:
  // Every connection the library accepts goes through here.
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};

}  // namespace tool
