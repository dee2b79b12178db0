/*
 * Gives each request a transfer shared with the worker thread, and lists the request by plain
 * pointer until it is done. The caller owns the request: one destroyed early leaves the list
 * through Forget, and Poll copies results into the rest. Orphan cuts a request's link to the
 * client, so neither is left with a dangling pointer.
 */
#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/curl/curl_request.h"

namespace plat {

CurlHttpClient::CurlHttpClient(std::string certificates) : certificates_(std::move(certificates)) {
  // libcurl's global set-up must come before the first worker and is shared by all clients.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  worker_ = std::make_unique<CurlWorker>();
  active_.reserve(16);
}

CurlHttpClient::~CurlHttpClient() {
  // Requests may outlive the client: they end aborted and stop calling back.
  for (CurlRequest* r : std::vector<CurlRequest*>(active_)) r->Orphan();
  active_.clear();
  // Goes last, because a request stopping its transfer wakes the worker through this client.
  worker_.reset();
}

std::shared_ptr<eng::HttpRequest> CurlHttpClient::Send(eng::HttpMethod method, const std::string& url,
                                                       const eng::HttpOptions& options) {
  auto transfer = std::make_shared<CurlTransfer>(method, url, options, certificates_);
  auto request = std::make_shared<CurlRequest>(this, transfer, method, url, options);
  active_.push_back(request.get());
  worker_->Add(std::move(transfer));
  return request;
}

void CurlHttpClient::Poll() {
  for (CurlRequest* r : active_) r->Sync();
  // A finished request forgets this client, so it may outlive it.
  std::erase_if(active_, [](CurlRequest* r) {
    if (!r->IsDone()) return false;
    r->Orphan();
    return true;
  });
}

void CurlHttpClient::Forget(CurlRequest* request) { std::erase(active_, request); }

}  // namespace plat
