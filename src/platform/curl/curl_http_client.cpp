#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/curl/curl_request.h"

namespace plat {

CurlHttpClient::CurlHttpClient() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  active_.reserve(16);
}

CurlHttpClient::~CurlHttpClient() {
  // Requests may outlive the client: they end aborted and stop calling back.
  for (CurlRequest* r : std::vector<CurlRequest*>(active_)) r->Orphan();
  active_.clear();
  if (multi_) curl_multi_cleanup(multi_);
}

std::shared_ptr<eng::HttpRequest> CurlHttpClient::Send(eng::HttpMethod method, const std::string& url,
                                                       const eng::HttpOptions& options) {
  auto request = std::make_shared<CurlRequest>(this, method, url, options);
  active_.push_back(request.get());
  request->Start();
  return request;
}

void CurlHttpClient::Poll() {
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURLcode result = msg->data.result;
    CurlRequest* r = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
    if (r) r->OnTransferDone(result);
  }
  const auto now = CurlRequest::Clock::now();
  for (CurlRequest* r : active_) r->Advance(now);
  // A finished request forgets this client, so it may outlive it.
  std::erase_if(active_, [](CurlRequest* r) {
    if (!r->IsDone()) return false;
    r->Orphan();
    return true;
  });
}

void CurlHttpClient::Forget(CurlRequest* request) { std::erase(active_, request); }

}  // namespace plat
