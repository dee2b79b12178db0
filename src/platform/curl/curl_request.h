#pragma once
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/http.h"
#include "engine/part_file.h"

namespace plat {

class CurlHttpClient;

// One transfer of CurlHttpClient: an easy handle in the client's multi handle,
// then (with a file) the flush of its ".part" before the file is stored.
class CurlRequest : public eng::HttpRequest {
 public:
  using Clock = std::chrono::steady_clock;

  CurlRequest(CurlHttpClient* client, eng::HttpMethod method, std::string url, eng::HttpOptions options);
  ~CurlRequest() override;

  // Sets the transfer up and hands it to the multi handle; on failure the
  // request is finished as failed.
  void Start();
  // The multi handle reports the transfer over.
  void OnTransferDone(CURLcode result);
  // Time-out while transferring; storing the file once it is flushed.
  void Advance(Clock::time_point now);
  // The client is going away before this request.
  void Orphan();

 protected:
  void StopTransfer() override;

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  bool Is2xx() const { return ResponseCode() >= 200 && ResponseCode() < 300; }
  void Detach();
  void Fail(std::string error, eng::HttpFailure failure = eng::HttpFailure::Transfer);
  void FailStorage(std::string error);
  // False (with the reason kept) when `more` body bytes would pass the limit.
  bool WithinLimit(size_t more);
  std::string TransferError(CURLcode result) const;

  CurlHttpClient* client_;
  CURL* easy_ = nullptr;
  bool inMulti_ = false;
  std::unique_ptr<eng::PartFile> file_;
  std::string writeError_;
  eng::HttpFailure writeFailure_ = eng::HttpFailure::Transfer;
  long long bodyLimit_ = -1;  // the smaller of the options' limits; negative: none
  Clock::time_point lastActivity_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace plat
