#include "platform/curl/curl_request.h"

#include "platform/curl/curl_http_client.h"

namespace plat {

CurlRequest::CurlRequest(CurlHttpClient* client, std::shared_ptr<CurlTransfer> transfer, eng::HttpMethod method,
                         std::string url, eng::HttpOptions options)
    : eng::HttpRequest(method, std::move(url), std::move(options)), client_(client), transfer_(std::move(transfer)) {}

CurlRequest::~CurlRequest() {
  if (!IsDone()) StopTransfer();
  if (client_) client_->Forget(this);
}

void CurlRequest::Sync() {
  if (IsDone()) return;
  std::unique_lock<std::mutex> lock = transfer_->TryLockOutcome();
  if (!lock) return;  // the worker holds it for a moment: next frame
  CurlTransfer::Outcome& outcome = transfer_->outcome();
  // Read under the lock: once done, these are the final counts.
  const long long received = transfer_->Received();
  const long long total = transfer_->Total();
  // The final counts are shown for one poll before the end, so that a
  // progress display reaches its end even when the whole body arrived
  // between two frames.
  const bool countsSeen = received == BytesReceived() && total == BytesTotal();
  SetBytes(received, total);
  if (outcome.headersVersion != headersVersion_) {
    headersVersion_ = outcome.headersVersion;
    MutableHeaders().Clear();
    for (const auto& [name, value] : outcome.headers) MutableHeaders().Add(name, value);
  }
  SetResponseCode(outcome.code);
  if (!outcome.done || !countsSeen) return;
  if (!outcome.body.empty()) AppendBody(outcome.body.data(), outcome.body.size());
  Finish(outcome.state, outcome.error, outcome.sinkFinished, outcome.failure);
}

void CurlRequest::Orphan() {
  if (!IsDone()) Abort();
  client_ = nullptr;
}

void CurlRequest::StopTransfer() {
  transfer_->Cancel();
  if (client_) client_->Wake();
}

}  // namespace plat
