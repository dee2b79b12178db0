#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"

namespace plat::web {

class WebTransfer;
class WebRequest;

// The HTTP client on emscripten_fetch (the browser's XMLHttpRequest). The
// browser calls back on the main thread between frames; what it reports is
// kept aside and copied into the requests by Poll, so requests change only
// in Poll and Abort as the engine expects. The browser follows redirects and
// decodes bodies itself; the time-out without data, the floor on the speed
// and the deadline are kept here, frame by frame. A body is handed over whole
// when it is complete (this version of emscripten_fetch cannot stream), then
// checked against the limits and, with a file, written to its ".part" and
// stored; a cut download starts again from its first byte. Requests that get
// no answer at all, and those that get one, tell the device's reachability.
class WebHttpClient : public eng::HttpClient {
 public:
  WebHttpClient() = default;
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  std::shared_ptr<eng::HttpRequest> Send(eng::HttpMethod method, const std::string& url,
                                         const eng::HttpOptions& options = {}) override;
  void Poll() override;
  size_t ActiveCount() const override { return active_.size(); }

 private:
  friend class WebRequest;
  void Forget(WebRequest* request);

  std::vector<WebRequest*> active_;  // sent and not yet swept as done
};

}  // namespace plat::web
