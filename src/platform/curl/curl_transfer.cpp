#include "platform/curl/curl_transfer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

namespace plat {
namespace {

// The worker takes in a large part of a video per callback: fewer writes.
constexpr long kReceiveBufferBytes = 512L * 1024;

// The whole text must be one number: "12" gives 12, while "", "12x", "-5" and a value too large
// for long long give nothing.
std::optional<long long> ParseCount(std::string_view s) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < 0) return std::nullopt;
  return v;
}

struct ContentRange {
  long long first;
  long long total;  // -1 when the server does not say ("*")
};

// "bytes FIRST-LAST/TOTAL"
std::optional<ContentRange> ParseContentRange(std::string_view s) {
  if (!s.starts_with("bytes ")) return std::nullopt;
  s.remove_prefix(6);
  const size_t dash = s.find('-');
  const size_t slash = s.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return std::nullopt;
  ContentRange range{0, -1};
  const std::optional<long long> first = ParseCount(eng::TrimHeaderBlanks(s.substr(0, dash)));
  const std::optional<long long> last = ParseCount(eng::TrimHeaderBlanks(s.substr(dash + 1, slash - dash - 1)));
  if (!first || !last || *last < *first) return std::nullopt;
  range.first = *first;
  const std::string_view total = eng::TrimHeaderBlanks(s.substr(slash + 1));
  if (total != "*") {
    const std::optional<long long> t = ParseCount(total);
    if (!t || *t <= *last) return std::nullopt;
    range.total = *t;
  }
  return range;
}

}  // namespace

CurlTransfer::CurlTransfer(eng::HttpMethod method, std::string url, eng::HttpOptions options, std::string certificates)
    : method_(method),
      url_(std::move(url)),
      options_(std::move(options)),
      certificates_(std::move(certificates)),
      bodyLimit_(eng::BodyLimitOf(options_)) {}

// The handle goes first, since libcurl keeps a pointer to the header list rather than a copy.
// After Release only the list is left to free.
CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
  if (requestHeaders_) curl_slist_free_all(requestHeaders_);
}

// The flag is set with the lock held, so a worker step that checks it under the lock either ends
// before the removal here or sees the flag and leaves the file alone.
void CurlTransfer::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_.store(true, std::memory_order_release);
  if (file_) file_->Remove();
}

// On false the outcome is already published, unless a Cancel makes it irrelevant, and the caller
// still has to call Release.
bool CurlTransfer::Begin(CURLM* multi) {
  lastActivity_ = Clock::now();
  easy_ = curl_easy_init();
  if (!easy_) {
    Fail("cannot create a transfer");
    return false;
  }
  if (std::string why = eng::CheckRequestHeaders(options_.requestHeaders); !why.empty()) {
    Fail(why);
    return false;
  }
  std::string error;
  // SetUp also returns false for a cancel, which must not be reported as a storage failure; the
  // flag tells the two apart.
  if (!SetUp(&error)) {
    if (Cancelled())
      Fail("aborted");
    else
      FailStorage(error);
    return false;
  }
  CURLMcode rc = curl_multi_add_handle(multi, easy_);
  if (rc != CURLM_OK) {
    Fail(curl_multi_strerror(rc));
    return false;
  }
  // Detach relies on this flag, so it is set only once the handle really is in the multi handle.
  inMulti_ = true;
  return true;
}

bool CurlTransfer::SetUp(std::string* error) {
  SetRequestHeaders(nullptr);  // a resumed download adds its If-Range below
  // A HEAD has no body to store; a POST's answer stays in memory.
  if (method_ == eng::HttpMethod::Get && !options_.filePath.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Cancelled()) {
      *error = "aborted";
      return false;
    }
    file_ = std::make_unique<eng::PartFile>(options_.filePath);
    // A ".part" of this very address with its validator is continued; any
    // other is replaced.
    const std::optional<eng::PartValidator> kept = file_->ReadMeta();
    const bool resume = kept && kept->url == url_;
    if (!(resume ? file_->OpenToResume(error) : file_->Open(error))) return false;
    if (resume && file_->Size() > 0) {
      RequestRangeFrom(*kept);
    } else if (resume) {
      file_->Restart(nullptr);
    }
  }

  curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  if (!certificates_.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, certificates_.c_str());
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  // What came over https never goes on over plain http: the file would
  // arrive unprotected although the address promised otherwise.
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps() ? "https" : "http,https");
  // A redirected POST would go on without its body, or resend it where the peer
  // points; a request with credentials would hand them to wherever it points.
  const bool follow = method_ != eng::HttpMethod::Post && !options_.requestHeaders.Get("Authorization");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy_, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "aed360");
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  SetPace();
  if (method_ == eng::HttpMethod::Head) {
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  } else if (method_ == eng::HttpMethod::Post) {
    curl_easy_setopt(easy_, CURLOPT_POST, 1L);
    // The size first: the copy then takes the body whole, NULs included.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.body.size()));
    curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, options_.body.c_str());
  } else {
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
  return true;
}

void CurlTransfer::SetPace() {
  // libcurl takes whole seconds for the speed's window and milliseconds for the deadline.
  if (options_.minBytesPerSecond > 0 && options_.lowSpeedSeconds > 0) {
    const long floor = static_cast<long>(std::min<long long>(options_.minBytesPerSecond, LONG_MAX));
    const long window = static_cast<long>(std::clamp(std::ceil(options_.lowSpeedSeconds), 1.0, 1e9));
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, floor);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, window);
  }
  if (options_.deadlineSeconds > 0) {
    const long deadline = static_cast<long>(std::clamp(std::ceil(options_.deadlineSeconds * 1000.0), 1.0, 1e15));
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, deadline);
  }
}

bool CurlTransfer::IsHttps() const {
  constexpr std::string_view kScheme = "https:";
  return url_.size() >= kScheme.size() && std::equal(kScheme.begin(), kScheme.end(), url_.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// With 1000 bytes stored the range is "1000-", from the 1001st byte to the end. The progress count
// starts at 1000 too, so that the limit and the expected size are measured against the whole file.
// The validator counts as stored because it was just read from disk.
void CurlTransfer::RequestRangeFrom(const eng::PartValidator& validator) {
  resumeFrom_ = file_->Size();
  resumeValidator_ = validator;
  validatorStored_ = true;
  const std::string range = std::to_string(resumeFrom_) + "-";
  curl_easy_setopt(easy_, CURLOPT_RANGE, range.c_str());  // copied by libcurl
  // Only the same copy may continue; a changed one comes back whole (200).
  const std::string ifRange = "If-Range: " + validator.IfRange();
  SetRequestHeaders(&ifRange);
  received_.store(resumeFrom_, std::memory_order_relaxed);
}

void CurlTransfer::SetRequestHeaders(const std::string* extra) {
  curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, nullptr);
  if (requestHeaders_) curl_slist_free_all(requestHeaders_);
  requestHeaders_ = nullptr;
  auto add = [this](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(requestHeaders_, line.c_str())) requestHeaders_ = grown;
  };
  for (const auto& [name, value] : options_.requestHeaders.All()) add(name + ": " + value);
  // Bodies are taken as they are stored: a coded one is refused, not decoded.
  if (!options_.requestHeaders.Get("Accept-Encoding")) add("Accept-Encoding: identity");
  // A POST body goes at once: waiting for "100 Continue" costs a peer that
  // never sends it a whole second.
  if (method_ == eng::HttpMethod::Post) add("Expect:");
  if (extra) add(*extra);
  if (requestHeaders_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, requestHeaders_);
}

// Turns the next request into one for the whole body. With resumeFrom_ at 0, AcceptResponse no
// longer takes a 206 or 416 as an answer to a range, and nothing is kept until a new validator has
// been written.
void CurlTransfer::ClearRange() {
  curl_easy_setopt(easy_, CURLOPT_RANGE, nullptr);
  SetRequestHeaders(nullptr);
  resumeFrom_ = 0;
  resumeValidator_ = {};
  validatorStored_ = false;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  t->lastActivity_ = Clock::now();
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim answer): only the last one counts.
    t->pending_.Clear();
    return n;
  }
  if (eng::TrimHeaderBlanks(line).empty()) {
    long code = 0;
    curl_easy_getinfo(t->easy_, CURLINFO_RESPONSE_CODE, &code);
    t->code_ = code;
    if (t->CodedWithoutAsking()) return 0;  // ends the transfer
    if (t->file_ && !t->AcceptResponse(code)) return 0;
    if (!t->file_) {
      curl_off_t length = -1;
      if (t->method_ != eng::HttpMethod::Head) curl_easy_getinfo(t->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      t->received_.store(0, std::memory_order_relaxed);
      t->total_.store(length, std::memory_order_relaxed);
    }
    t->PublishHeaders(code);
    return n;
  }
  size_t colon = line.find(':');
  if (colon != std::string_view::npos)
    t->pending_.Add(std::string(eng::TrimHeaderBlanks(line.substr(0, colon))),
                    std::string(eng::TrimHeaderBlanks(line.substr(colon + 1))));
  return n;
}

bool CurlTransfer::CodedWithoutAsking() {
  if (!Is2xx()) return false;  // an interim answer, a redirect or an error page: never stored
  const std::optional<std::string> coding = pending_.Get("Content-Encoding");
  if (!coding || eng::TrimHeaderBlanks(*coding).empty() ||
      eng::EqualIgnoringCase(eng::TrimHeaderBlanks(*coding), "identity"))
    return false;
  writeError_ = "the answer is coded (Content-Encoding: " + std::string(eng::TrimHeaderBlanks(*coding)) +
                "), which was not asked for";
  writeFailure_ = eng::HttpFailure::Transfer;
  return true;
}

bool CurlTransfer::AcceptResponse(long code) {
  if (code < 200 || (code >= 300 && code < 400)) return true;  // an interim answer or a redirect
  curl_off_t length = -1;
  curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (resumeFrom_ > 0 && code == 206) return AcceptPartial();
  if (resumeFrom_ > 0 && code == 416) {
    restart_ = true;  // the stored copy changed size under us
    return false;
  }
  received_.store(0, std::memory_order_relaxed);
  total_.store(length, std::memory_order_relaxed);
  if (code >= 300) return true;  // an error page: not stored, the ".part" goes at the end
  // The whole body follows: whatever the ".part" held is dropped.
  std::string error;
  // A full answer to a range request lands here: the old bytes must go, or the new body would
  // follow them.
  if (file_->Size() > 0 && !file_->Restart(&error)) {
    writeError_ = error;
    writeFailure_ = eng::StorageFailureOf(file_->ErrorNumber());
    return false;
  }
  resumeFrom_ = 0;
  const eng::PartValidator validator = ValidatorOf();
  validatorStored_ = false;
  // Without a usable validator validatorStored_ stays false, and KeepIfResumable will not keep the
  // part if the download is cut.
  if (validator.Empty()) return true;
  // Checked under the lock so that the validator is not written again after a Cancel has removed
  // it.
  std::lock_guard<std::mutex> lock(mutex_);
  if (Cancelled()) return false;
  // Without the validator the download cannot be continued later, but it can go on now.
  validatorStored_ = file_->WriteMeta(validator, nullptr);
  return true;
}

// Continues the part only if the range starts exactly at its end and the validators match. When
// either side has an entity tag the tags decide, so a stored tag against an answer without one
// counts as changed; the dates decide only when both lack a tag. Otherwise OnDone starts again
// from zero.
bool CurlTransfer::AcceptPartial() {
  const std::optional<std::string> header = pending_.Get("Content-Range");
  const std::optional<ContentRange> range = header ? ParseContentRange(*header) : std::nullopt;
  const eng::PartValidator now = ValidatorOf();
  // A server that ignored If-Range still shows its copy changed.
  const bool changed = !now.etag.empty() || !resumeValidator_.etag.empty()
                           ? now.etag != resumeValidator_.etag
                           : now.lastModified != resumeValidator_.lastModified;
  if (!range || range->first != resumeFrom_ || changed) {
    restart_ = true;
    return false;
  }
  curl_off_t length = -1;
  curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  long long total = range->total;
  // The content length covers only the rest: 1000 bytes stored and a length of 500 make a total of
  // 1500.
  if (total < 0 && length >= 0) total = resumeFrom_ + length;
  received_.store(resumeFrom_, std::memory_order_relaxed);
  total_.store(total, std::memory_order_relaxed);
  return true;
}

// A weak tag is left out, so that AcceptPartial can fall back on the date.
eng::PartValidator CurlTransfer::ValidatorOf() const {
  eng::PartValidator v;
  v.url = url_;
  // If-Range takes only a strong entity tag.
  if (std::optional<std::string> etag = pending_.Get("ETag"); etag && !etag->starts_with("W/")) v.etag = *etag;
  if (std::optional<std::string> date = pending_.Get("Last-Modified")) v.lastModified = *date;
  return v;
}

void CurlTransfer::PublishHeaders(long code) {
  std::lock_guard<std::mutex> lock(mutex_);
  outcome_.code = code;
  outcome_.headers = pending_.All();
  // CurlRequest::Sync copies the headers again only when this number differs from the one it saw
  // last.
  ++outcome_.headersVersion;
}

// Returning less than n makes libcurl end the transfer with CURLE_WRITE_ERROR. An error page for a
// file download is consumed and dropped instead, so the transfer ends normally and OnDone can
// report the status.
size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  t->lastActivity_ = Clock::now();
  if (t->Cancelled()) return 0;
  if (t->file_) {
    // An error page is not the file asked for.
    if (!t->Is2xx()) return n;
    if (!t->WithinLimit(n)) return 0;  // ends the transfer
    if (!t->file_->Write(data, n, &t->writeError_)) {
      t->writeFailure_ = eng::StorageFailureOf(t->file_->ErrorNumber());
      return 0;
    }
  } else {
    if (!t->WithinLimit(n)) return 0;
    t->body_.append(data, n);
  }
  // Counted only after the bytes are stored, so the limit check and the size check see what was
  // really taken in.
  t->received_.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
  return n;
}

// The order of the checks matters: a cancelled transfer needs no outcome, and a wanted restart
// arrives as a write error, so it is handled before the result is looked at.
bool CurlTransfer::OnDone(CURLM* multi, CURLcode result) {
  Detach(multi);
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  code_ = code;
  over_ = true;
  if (Cancelled()) return true;
  if (restart_) {
    restart_ = false;
    std::string error;
    // One restart is allowed: the first finds 0 here and goes on, a second finds 1 and fails, so a
    // server with unfitting answers cannot cause an endless loop.
    if (restarts_++ > 0) {
      Fail("the server's answers do not continue the stored part");
      return true;
    }
    if (!file_->Restart(&error)) {
      FailStorage(error);
      return true;
    }
    ClearRange();
    received_.store(0, std::memory_order_relaxed);
    total_.store(-1, std::memory_order_relaxed);
    // Detach above took the handle out, which is what allows it to be added again.
    if (curl_multi_add_handle(multi, easy_) != CURLM_OK) {
      Fail("cannot restart the transfer");
      return true;
    }
    inMulti_ = true;
    over_ = false;
    return false;
  }
  // Keeping comes before Fail, which removes a part that is not kept. A reason in writeError_
  // means the body was refused or could not be stored, so that part is not kept.
  if (result != CURLE_OK) {
    // A good answer cut short is continued by the next download of this file.
    if (writeError_.empty()) KeepIfResumable();
    Fail(TransferError(result), result == CURLE_WRITE_ERROR ? writeFailure_ : eng::HttpFailure::Transfer);
    return true;
  }
  if (!Is2xx()) {
    Fail("HTTP " + std::to_string(code), eng::HttpFailure::Status);
    return true;
  }
  // The count includes resumed bytes: 1000 stored and 500 received satisfy an expected size of
  // 1500.
  const long long expected = options_.expectedBodyBytes;
  const long long received = Received();
  if (method_ == eng::HttpMethod::Get && expected >= 0 && received != expected) {
    Fail("the body has " + std::to_string(received) + " bytes, " + std::to_string(expected) + " were expected",
         eng::HttpFailure::BodySize);
    return true;
  }
  if (!file_) {
    Finish(eng::HttpState::Succeeded, "", true);
    return true;
  }
  // StoreFile has already published its failure, or the transfer was cancelled.
  if (!StoreFile()) return true;
  Finish(eng::HttpState::Succeeded, "", true);
  return true;
}

// Flushes before the commit, so the file gets its final name only after its data is written out.
// The flush stays outside the lock, so that a Cancel on the main thread does not wait for the
// disk; only the cancel check and the commit hold it.
bool CurlTransfer::StoreFile() {
  std::string error;
  // The flush runs here, on the worker: the main thread never waits for the disk.
  if (!file_->Flush(&error)) {
    FailStorage(error);
    return false;
  }
  bool stored = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Cancelled()) return false;
    stored = file_->Commit(&error);
  }
  // Called after the lock is released, because Fail locks the same non-recursive mutex.
  if (!stored) FailStorage(error);
  return stored;
}

bool CurlTransfer::TimedOut(CURLM* multi, Clock::time_point now) {
  const double timeout = options_.timeoutSeconds;
  if (over_ || !inMulti_ || timeout <= 0 || std::chrono::duration<double>(now - lastActivity_).count() <= timeout)
    return false;
  Detach(multi);
  over_ = true;
  KeepIfResumable();
  Fail("no data for " + eng::SecondsText(timeout) + " s (timed out)");
  return true;
}

// A part is worth keeping only with bytes in it, from a good answer, and with a validator on disk
// to prove later that the server still has the same copy.
void CurlTransfer::KeepIfResumable() {
  if (!file_ || !validatorStored_ || !Is2xx() || file_->Size() == 0) return;
  std::lock_guard<std::mutex> lock(mutex_);  // against a Cancel removing it
  if (!Cancelled()) file_->Keep();
}

// Can be called repeatedly: once inMulti_ is false it does nothing.
void CurlTransfer::Detach(CURLM* multi) {
  if (inMulti_) curl_multi_remove_handle(multi, easy_);
  inMulti_ = false;
}

// Also works for a transfer that was never begun, whose handle and file are null. The handle
// leaves the multi handle before its cleanup, as libcurl requires. No outcome is published here.
void CurlTransfer::Release(CURLM* multi) {
  Detach(multi);
  over_ = true;
  if (easy_) curl_easy_cleanup(easy_);
  easy_ = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_) return;
  if (Cancelled()) file_->Remove();
  file_->Close();
}

void CurlTransfer::Finish(eng::HttpState state, std::string error, bool sinkFinished, eng::HttpFailure failure) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first outcome stands; after done is set the main thread may already have taken the body.
  if (outcome_.done) return;
  outcome_.code = code_;
  outcome_.state = state;
  outcome_.error = std::move(error);
  outcome_.failure = failure;
  outcome_.sinkFinished = sinkFinished;
  outcome_.body = std::move(body_);
  outcome_.done = true;
}

// The lock is taken in its own block because Finish locks the same mutex again.
void CurlTransfer::Fail(std::string error, eng::HttpFailure failure) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) file_->Remove();  // a no-op once kept
  }
  Finish(eng::HttpState::Failed, std::move(error), false, failure);
}

void CurlTransfer::FailStorage(std::string error) {
  // The error number is read before Fail removes the file.
  Fail(std::move(error), eng::StorageFailureOf(file_ ? file_->ErrorNumber() : 0));
}

// Reaching the limit exactly is allowed: with a limit of 1000 and 900 received, 100 more pass and
// 101 are refused. The reason is stored for OnDone, as the callback can only return a count.
bool CurlTransfer::WithinLimit(size_t more) {
  if (bodyLimit_ < 0 || Received() + static_cast<long long>(more) <= bodyLimit_) return true;
  writeError_ = "the body is longer than " + std::to_string(bodyLimit_) + " bytes";
  writeFailure_ = eng::HttpFailure::BodyTooLarge;
  return false;
}

std::string CurlTransfer::TransferError(CURLcode result) const {
  if (result == CURLE_WRITE_ERROR && !writeError_.empty()) return writeError_;
  // Refused by the redirect protocols: say why, not only that http is "disabled".
  if (result == CURLE_UNSUPPORTED_PROTOCOL && IsHttps() && code_ >= 300 && code_ < 400)
    return "the server redirected an https address to plain http; the redirect is refused";
  if (errorBuffer_[0]) return errorBuffer_;
  return curl_easy_strerror(result);
}

}  // namespace plat
