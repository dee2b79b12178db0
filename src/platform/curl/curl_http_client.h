#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"

typedef void CURLM;  // as <curl/multi.h> declares it

namespace plat {

class CurlRequest;

// The HTTP client on libcurl's multi interface: every transfer advances inside
// Poll, which never waits for the network. HTTPS keeps libcurl's certificate
// checks; only http and https URLs are followed, redirects included.
class CurlHttpClient : public eng::HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<eng::HttpRequest> Send(eng::HttpMethod method, const std::string& url,
                                         const eng::HttpOptions& options = {}) override;
  void Poll() override;
  size_t ActiveCount() const override { return active_.size(); }

 private:
  friend class CurlRequest;
  CURLM* multi() const { return multi_; }
  void Forget(CurlRequest* request);

  CURLM* multi_ = nullptr;
  std::vector<CurlRequest*> active_;  // started and not yet swept as done
};

}  // namespace plat
