#include "platform/web/web_http.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/web/web_http_transfer.h"

namespace plat::web {

// The system's side of one transfer: it changes only when the client's Poll
// copies in what the browser reported, or by Abort.
class WebRequest : public eng::HttpRequest {
 public:
  WebRequest(WebHttpClient* client, eng::HttpMethod method, std::string url, eng::HttpOptions options)
      : eng::HttpRequest(method, url, options), client_(client), transfer_(method, url, std::move(options)) {}
  ~WebRequest() override {
    transfer_.Cancel();
    if (client_) client_->Forget(this);
  }

  void Start() { transfer_.Start(); }

  void Sync(double nowMs) {
    transfer_.CheckPace(nowMs);
    WebTransfer::Report& r = transfer_.report();
    if (r.headersVersion != headersVersion_) {
      headersVersion_ = r.headersVersion;
      MutableHeaders().Clear();
      for (const auto& [name, value] : r.headers) MutableHeaders().Add(name, value);
    }
    SetResponseCode(r.code);
    SetBytes(r.received, r.total);
    if (!r.done || IsDone()) return;
    if (!r.body.empty()) AppendBody(r.body.data(), r.body.size());
    r.body.clear();
    r.body.shrink_to_fit();
    Finish(r.state, r.error, r.sinkFinished, r.failure);
  }

  // The client is going away before this request, or has swept it as done.
  void Orphan() {
    client_ = nullptr;
    if (!IsDone()) Abort();
  }

 protected:
  void StopTransfer() override { transfer_.Cancel(); }

 private:
  WebHttpClient* client_;
  WebTransfer transfer_;
  unsigned headersVersion_ = 0;
};

WebHttpClient::~WebHttpClient() {
  for (WebRequest* r : active_) r->Orphan();
}

std::shared_ptr<eng::HttpRequest> WebHttpClient::Send(eng::HttpMethod method, const std::string& url,
                                                      const eng::HttpOptions& options) {
  auto request = std::make_shared<WebRequest>(this, method, url, options);
  active_.push_back(request.get());
  request->Start();
  return request;
}

void WebHttpClient::Poll() {
  const double now = emscripten_get_now();
  // Syncing calls nothing of the system's, so no request goes away meanwhile.
  for (WebRequest* r : active_) r->Sync(now);
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [](WebRequest* r) {
                                 if (!r->IsDone()) return false;
                                 r->Orphan();
                                 return true;
                               }),
                active_.end());
}

void WebHttpClient::Forget(WebRequest* request) {
  active_.erase(std::remove(active_.begin(), active_.end(), request), active_.end());
}

}  // namespace plat::web
