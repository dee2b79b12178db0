#pragma once
#include <emscripten/fetch.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/part_file.h"

namespace plat::web {

// One emscripten_fetch and what the browser reported of it, kept until the
// request's Poll takes it in. Lives as long as its request; a fetch still
// running when it goes is cancelled first, so no callback outlives it.
class WebTransfer {
 public:
  // What the request copies at each Poll.
  struct Report {
    long code = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    unsigned headersVersion = 0;  // bumped when a header block arrives
    long long received = 0;
    long long total = -1;
    bool done = false;
    eng::HttpState state = eng::HttpState::Running;
    std::string error;
    eng::HttpFailure failure = eng::HttpFailure::None;
    bool sinkFinished = false;
    std::string body;  // without a file; handed over when done
  };

  WebTransfer(eng::HttpMethod method, std::string url, eng::HttpOptions options);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Starts the fetch; a request that cannot start is reported done at once.
  void Start();
  // Stops the fetch for good and removes the ".part"; nothing more is reported.
  void Cancel();
  // Ends the transfer when it has been quiet, slow or long past its options'
  // limits; `nowMs` from emscripten_get_now.
  void CheckPace(double nowMs);

  Report& report() { return report_; }

 private:
  static void OnSuccess(emscripten_fetch_t* fetch);
  static void OnError(emscripten_fetch_t* fetch);
  static void OnProgress(emscripten_fetch_t* fetch);
  static void OnReadyStateChange(emscripten_fetch_t* fetch);

  void TakeHeaders();
  void TakeBody(const char* data, size_t size);
  void StoreFile(const char* data, size_t size);
  // False (the transfer failed) when `size` bytes of body pass a limit.
  bool WithinLimit(long long size);
  void Close();
  void Finish(eng::HttpState state, std::string error, bool sinkFinished,
              eng::HttpFailure failure = eng::HttpFailure::None);
  void Fail(std::string error, eng::HttpFailure failure = eng::HttpFailure::Transfer);

  const eng::HttpMethod method_;
  const std::string url_;
  const eng::HttpOptions options_;
  const long long bodyLimit_;  // the smaller of the options' limits; negative: none
  std::vector<std::string> headerTexts_;
  std::vector<const char*> headerPointers_;
  emscripten_fetch_t* fetch_ = nullptr;
  std::unique_ptr<eng::PartFile> file_;
  bool cancelled_ = false;
  double startMs_ = 0;
  double lastActivityMs_ = 0;
  double paceWindowStartMs_ = 0;
  long long paceWindowBytes_ = 0;
  Report report_;
};

}  // namespace plat::web
