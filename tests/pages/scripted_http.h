/*
 * Replaces network traffic with requests that a test completes itself. The client records each
 * request and returns it unfinished; the test reaches it through the list, reports partial
 * progress if it wishes and ends it as a success or a failure. Polling does nothing, so no answer
 * arrives on its own.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"

namespace aed::pagetest {

// A request that the test answers by hand, between frames.
class ScriptedRequest : public eng::HttpRequest {
 public:
  ScriptedRequest(eng::HttpMethod method, const std::string& url, const eng::HttpOptions& options)
      : eng::HttpRequest(method, url, options) {}

  void Arrived(long long received, long long total) { SetBytes(received, total); }
  // A whole answer; with a file, the body is stored there as the file sink would.
  void Succeed(const std::string& body = "x", long contentLength = -1) {
    SetResponseCode(200);
    // A negative length means the body's real size, so the default "x" announces 1. Succeed("",
    // 1000) announces 1000 without a body, as for a HEAD request.
    MutableHeaders().Add("Content-Length", std::to_string(contentLength < 0 ? body.size() : contentLength));
    if (!Options().filePath.empty()) {
      std::filesystem::create_directories(std::filesystem::path(Options().filePath).parent_path());
      std::ofstream(Options().filePath, std::ios::binary) << body;
    }
    SetBytes(static_cast<long long>(body.size()), static_cast<long long>(body.size()));
    // Finish comes last, so code, headers, file and byte counts are in place once the request
    // counts as done.
    Finish(eng::HttpState::Succeeded, "", true);
  }
  void Fail(long code, eng::HttpFailure failure = eng::HttpFailure::None) {
    SetResponseCode(code);
    // Without a given kind, code 0 becomes a transfer failure and another code, such as 404, a
    // status failure.
    if (failure == eng::HttpFailure::None) failure = code == 0 ? eng::HttpFailure::Transfer : eng::HttpFailure::Status;
    Finish(eng::HttpState::Failed, "HTTP " + std::to_string(code), false, failure);
  }

 protected:
  void StopTransfer() override {}
};

class ScriptedHttp : public eng::HttpClient {
 public:
  std::shared_ptr<eng::HttpRequest> Send(eng::HttpMethod method, const std::string& url,
                                         const eng::HttpOptions& options) override {
    // The list shares ownership with the caller, so a test can still inspect a request that the
    // caller has dropped.
    sent.push_back(std::make_shared<ScriptedRequest>(method, url, options));
    return sent.back();
  }
  void Poll() override {}
  size_t ActiveCount() const override {
    size_t n = 0;
    for (const auto& r : sent) n += r->IsDone() ? 0 : 1;
    return n;
  }
  // The last request sent, or null.
  ScriptedRequest* Last() const { return sent.empty() ? nullptr : sent.back().get(); }

  std::vector<std::shared_ptr<ScriptedRequest>> sent;
};

}  // namespace aed::pagetest
