#pragma once
#include <string>

#include "engine/http.h"

namespace plat::web {

// A GET on the browser's fetch() whose body is read as a stream: the page
// queues the chunks as they arrive and the owner takes them when it polls,
// so a large body never has to be held whole. Cancelled (the connection
// closed) when destroyed before the end.
class WebStream {
 public:
  struct Status {
    bool answered = false;  // the status line and headers have arrived
    long code = 0;
    bool ended = false;     // the body is over (check `error`)
    bool noAnswer = false;  // ended without any answer: refused, offline, blocked
    std::string error;      // why it ended early; empty when whole
  };

  WebStream(const std::string& url, const eng::HttpHeaders& headers);
  ~WebStream();
  WebStream(const WebStream&) = delete;
  WebStream& operator=(const WebStream&) = delete;

  Status Poll() const;
  // The answer's headers, one "name: value" a line (once answered).
  std::string HeadersText() const;
  // Copies up to `size` queued body bytes into `into`; 0 when none are queued.
  size_t Take(char* into, size_t size);
  void Cancel();

 private:
  int id_ = 0;
};

}  // namespace plat::web
