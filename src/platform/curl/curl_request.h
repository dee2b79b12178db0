#pragma once
#include <memory>
#include <string>

#include "engine/http.h"
#include "platform/curl/curl_transfer.h"

namespace plat {

class CurlHttpClient;

// The system's side of one transfer of CurlHttpClient: it changes only when
// the client's Poll copies in what the worker published, or by Abort.
class CurlRequest : public eng::HttpRequest {
 public:
  CurlRequest(CurlHttpClient* client, std::shared_ptr<CurlTransfer> transfer, eng::HttpMethod method, std::string url,
              eng::HttpOptions options);
  ~CurlRequest() override;

  // Takes in the worker's progress, headers and outcome; never waits for it.
  void Sync();
  // The client is going away before this request, or has swept it as done.
  void Orphan();

 protected:
  void StopTransfer() override;

 private:
  CurlHttpClient* client_;
  std::shared_ptr<CurlTransfer> transfer_;
  unsigned headersVersion_ = 0;
};

}  // namespace plat
