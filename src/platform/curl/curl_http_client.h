#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"
#include "platform/curl/curl_worker.h"

namespace plat {

class CurlRequest;

// The HTTP client on libcurl's multi interface. The transfers run on a worker
// thread of their own (network, file writes, the flush before a file is
// stored); Poll, on the main thread, only copies what they published into the
// requests, so a frame never waits for the network or the disk. HTTPS keeps
// libcurl's certificate checks; only http and https URLs are followed,
// redirects included, and never from https down to plain http. A download
// cut after a good answer keeps its ".part" and the server's validator, and
// the next download of the same file asks only for the rest (a range guarded
// by If-Range). Every request keeps to its options' floor on the speed and
// deadline.
class CurlHttpClient : public eng::HttpClient {
 public:
  // `certificates`: a PEM bundle trusted instead of the system's (a server
  // with a certificate of its own); empty trusts the system's.
  explicit CurlHttpClient(std::string certificates = {});
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  std::shared_ptr<eng::HttpRequest> Send(eng::HttpMethod method, const std::string& url,
                                         const eng::HttpOptions& options = {}) override;
  void Poll() override;
  size_t ActiveCount() const override { return active_.size(); }

 private:
  friend class CurlRequest;
  void Forget(CurlRequest* request);
  void Wake() { worker_->Wake(); }

  std::string certificates_;
  std::unique_ptr<CurlWorker> worker_;
  std::vector<CurlRequest*> active_;  // sent and not yet swept as done
};

}  // namespace plat
