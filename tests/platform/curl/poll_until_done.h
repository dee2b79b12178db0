#pragma once
#include <chrono>
#include <thread>

#include "engine/http.h"

namespace curltest {

// Polls `client` as a frame loop would until `request` is done or `limit`
// seconds of real time have gone; whether it is done.
inline bool PollUntilDone(eng::HttpClient& client, const eng::HttpRequest& request, double limit = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return request.IsDone();
}

}  // namespace curltest
