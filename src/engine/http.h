#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/network_reachability.h"

namespace eng {

enum class HttpMethod { Get, Head, Post };

// Header names and tokens such as "identity" compare this way.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Response headers in arrival order, or the headers a request adds; names
// compare without regard to case.
class HttpHeaders {
 public:
  void Add(std::string name, std::string value);
  void Clear() { items_.clear(); }
  // The first header of that name.
  std::optional<std::string> Get(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& All() const { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

struct HttpOptions {
  HttpOptions(double timeout = 0, std::string file = {}) : timeoutSeconds(timeout), filePath(std::move(file)) {}

  // Seconds without a byte arriving before the request gives up; 0 waits forever.
  double timeoutSeconds = 0;
  // A floor on the speed, for a server that trickles bytes just often
  // enough to beat the time-out: fewer than minBytesPerSecond over
  // lowSpeedSeconds on end and the request gives up. 0: no floor.
  long long minBytesPerSecond = 0;
  double lowSpeedSeconds = 0;
  // Seconds the whole request may take, from sending to its last byte,
  // however it goes; 0: no deadline. A request given up for its speed or
  // its deadline fails as a timed-out one does (a Transfer failure, the
  // ".part" of a good answer kept for the next download).
  double deadlineSeconds = 0;
  // When set, the body is written to this file instead of memory: first to
  // filePath + ".part", which is flushed to disk and renamed over filePath only
  // when the body is complete and the response is 2xx; an existing filePath is
  // left as it was on any other outcome. A back end that can continue a cut
  // download keeps the ".part" of a good answer cut short (with the server's
  // validator in filePath + ".part.meta") and the next request for the same
  // URL and file asks only for the rest; otherwise the ".part" is removed.
  std::string filePath;
  // Bytes of body the request takes, in memory or in the file; negative: no
  // limit. A body that goes past it stops there and fails (BodyTooLarge).
  long long maxBodyBytes = -1;
  // When not negative, the only body size accepted: a longer body stops at it
  // (BodyTooLarge), a shorter or empty one fails (BodySize); either way no
  // file is stored. Downloads pass the size their HEAD announced.
  long long expectedBodyBytes = -1;
  // Sent with the request as they are, after the back end's own. A name or
  // value holding a line break or a NUL would smuggle in more: such a
  // request ends failed at once.
  HttpHeaders requestHeaders;
  // What a POST sends (the back end keeps its own copy); GET and HEAD send
  // none. A POST's answer is kept in memory (no file) and a redirect is not
  // followed: the body would not go with it.
  std::string body;
};

// Why a request failed, for a caller that tells the user more than "no connection".
enum class HttpFailure {
  None,          // not failed (running, succeeded or aborted)
  Transfer,      // no usable answer: refused, cut, timed out, malformed
  Status,        // the answer's code is not 2xx
  BodyTooLarge,  // the body went past maxBodyBytes or expectedBodyBytes
  BodySize,      // the body ended short of expectedBodyBytes
  NoSpace,       // the file could not be written: no space left (or over quota)
  Storage,       // the file could not be written, opened, flushed or stored otherwise
};

enum class HttpState { Running, Succeeded, Failed, Aborted };

// One request. The system reads it (and may abort it) on the main thread; the
// back end that made it updates it while the client polls. Awaitable from a
// routine as `co_await Until([&] { return request->IsDone(); })`. Releasing
// the last reference to a running request aborts it.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  HttpMethod Method() const { return method_; }
  const std::string& Url() const { return url_; }
  const HttpOptions& Options() const { return options_; }

  HttpState State() const { return state_; }
  bool IsDone() const { return state_ != HttpState::Running; }
  // Done, the whole body arrived, the code is 2xx and (with a file) the file is stored.
  bool Succeeded() const { return state_ == HttpState::Succeeded; }
  // With a file: the complete body is stored under filePath. Without: the body
  // is complete in Body().
  bool SinkFinished() const { return sinkFinished_; }

  long ResponseCode() const { return responseCode_; }  // 0 while/when no response arrived
  const HttpHeaders& Headers() const { return headers_; }
  std::optional<std::string> Header(std::string_view name) const { return headers_.Get(name); }

  long long BytesReceived() const { return bytesReceived_; }  // body bytes so far
  long long BytesTotal() const { return bytesTotal_; }        // -1 when not announced
  // 0..1; 1 once succeeded; 0 while the total is not known.
  float Progress() const;

  const std::string& Body() const { return body_; }    // only without a file
  const std::string& Error() const { return error_; }  // empty unless failed or aborted
  HttpFailure Failure() const { return failure_; }     // None unless failed

  // Stops a running request at once: nothing more arrives, the ".part" and
  // its validator are gone and filePath is untouched. Harmless when already done.
  void Abort();

 protected:
  HttpRequest(HttpMethod method, std::string url, HttpOptions options);

  // Back-end side.
  void SetResponseCode(long code) { responseCode_ = code; }
  HttpHeaders& MutableHeaders() { return headers_; }
  void SetBytes(long long received, long long total) {
    bytesReceived_ = received;
    bytesTotal_ = total;
  }
  void AppendBody(const char* data, size_t size) { body_.append(data, size); }
  // A Failed state without a failure kind counts as a Transfer failure.
  void Finish(HttpState state, std::string error, bool sinkFinished, HttpFailure failure = HttpFailure::None);
  // Stops the transfer and discards the ".part"; Abort then marks the request.
  virtual void StopTransfer() = 0;

 private:
  HttpMethod method_;
  std::string url_;
  HttpOptions options_;
  HttpState state_ = HttpState::Running;
  bool sinkFinished_ = false;
  long responseCode_ = 0;
  HttpHeaders headers_;
  long long bytesReceived_ = 0;
  long long bytesTotal_ = -1;
  std::string body_;
  std::string error_;
  HttpFailure failure_ = HttpFailure::None;
};

// The smaller of the options' limits on the body (maxBodyBytes,
// expectedBodyBytes); negative: none.
long long BodyLimitOf(const HttpOptions& options);

// A header line's part without the blanks and line ends around it.
std::string_view TrimHeaderBlanks(std::string_view s);

// Seconds as the failure texts give them: "1", "0.5", "30".
std::string SecondsText(double seconds);

// What a back end learned of one request, kept until its Poll copies it in.
struct HttpOutcome {
  long code = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  unsigned headersVersion = 0;  // bumped each time a new header block is published
  bool done = false;
  HttpState state = HttpState::Running;
  std::string error;
  HttpFailure failure = HttpFailure::None;
  bool sinkFinished = false;
  std::string body;  // without a file; handed over when done
};

// The failure kind of a file that could not be written, from its errno.
HttpFailure StorageFailureOf(int errorNumber);

// Empty when every request header can be sent as one header line, else why not.
std::string CheckRequestHeaders(const HttpHeaders& headers);

// Sends requests and advances them: the engine's HTTP slot. Poll is called
// once a frame on the main thread and never blocks; requests change only
// inside Poll or Abort. The client outlives the engine's objects, so a request
// an object still holds is released while its client is there.
class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // The request starts moving at once (a back end may run it on a thread of
  // its own) and is seen to change at the next Polls. A request that cannot
  // even be started (a malformed URL, an unwritable file) ends failed.
  virtual std::shared_ptr<HttpRequest> Send(HttpMethod method, const std::string& url,
                                            const HttpOptions& options = {}) = 0;
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {}) {
    return Send(HttpMethod::Get, url, options);
  }
  std::shared_ptr<HttpRequest> Head(const std::string& url, const HttpOptions& options = {}) {
    return Send(HttpMethod::Head, url, options);
  }
  std::shared_ptr<HttpRequest> Post(const std::string& url, std::string body, HttpOptions options = {}) {
    options.body = std::move(body);
    return Send(HttpMethod::Post, url, options);
  }

  virtual void Poll() = 0;
  // Requests not yet done.
  virtual size_t ActiveCount() const = 0;
};

// The engine's first HTTP back end, for runs without a network one: every
// request fails at once with no response (code 0), so downloads are reported
// as failed instead of crashing.
class NoHttpClient : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> Send(HttpMethod method, const std::string& url,
                                    const HttpOptions& options = {}) override;
  void Poll() override {}
  size_t ActiveCount() const override { return 0; }
};

}  // namespace eng
