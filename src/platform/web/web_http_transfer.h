#pragma once
#include <emscripten/fetch.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/part_file.h"
#include "platform/web/web_http_stream.h"

namespace plat::web {

// One request's emscripten_fetch (a body in memory) or stream (a body into a
// file), and what the browser reported of it, kept until the request's Poll
// takes it in. Lives as long as its request; a fetch still
// running when it goes is cancelled first, so no callback outlives it.
class WebTransfer {
 public:
  // What the request copies at each Poll.
  using Report = eng::HttpOutcome;

  WebTransfer(eng::HttpMethod method, std::string url, eng::HttpOptions options);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Starts the fetch; a request that cannot start is reported done at once.
  void Start();
  // Stops the fetch for good and removes the ".part"; nothing more is reported.
  void Cancel();
  // Takes in what a streamed body brought, and ends the transfer when it has
  // been quiet, slow or long past its options' limits; `nowMs` from
  // emscripten_get_now. Called by the request's Poll.
  void Advance(double nowMs);

  Report& report() { return report_; }
  long long Received() const { return received_; }
  long long Total() const { return total_; }  // -1 when not announced

 private:
  static void OnSuccess(emscripten_fetch_t* fetch);
  static void OnError(emscripten_fetch_t* fetch);
  static void OnProgress(emscripten_fetch_t* fetch);
  static void OnReadyStateChange(emscripten_fetch_t* fetch);

  void TakeFetchHeaders();
  void TakeHeaders(long code, const std::string& text);
  void TakeBody(const char* data, size_t size);
  // False (the transfer failed) when a GET's whole body is not the expected size.
  bool WithinExpected(long long size);
  void PumpStream(double nowMs);
  void StoreFile();
  // Ends a stored file's transfer once its copy to IndexedDB has settled.
  void AwaitPersist();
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
  emscripten_fetch_t* fetch_ = nullptr;  // a body kept in memory
  std::unique_ptr<WebStream> stream_;    // a body going into file_
  std::vector<char> buffer_;
  std::unique_ptr<eng::PartFile> file_;
  bool cancelled_ = false;
  double persistTicket_ = -1;  // waiting for the stored file's copy while >= 0
  double startMs_ = 0;
  double lastActivityMs_ = 0;
  double paceWindowStartMs_ = 0;
  long long paceWindowBytes_ = 0;
  long long received_ = 0;
  long long total_ = -1;
  Report report_;
};

}  // namespace plat::web
