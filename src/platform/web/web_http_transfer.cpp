#include "platform/web/web_http_transfer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/web/web_device.h"
#include "platform/web/web_services_js.h"
#include "platform/web/web_storage.h"

// clang-format off
// emscripten_fetch_close leaves the browser's request running (and writing
// into the freed fetch when it ends): it is aborted here first.
EM_JS(void, WebAbortFetch, (unsigned id), {
  var xhr = typeof Fetch !== "undefined" && Fetch.xhrs ? Fetch.xhrs[id - 1] : null;
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  try { xhr.abort(); } catch (e) {}
});

// Why the browser would refuse the address (in the scratch), -1 when it takes
// it: the request would throw inside the browser's own call otherwise.
EM_JS(int, WebUrlProblem, (const char* address), {
  var why = "";
  try {
    var url = new URL(UTF8ToString(address));
    if (url.protocol !== "http:" && url.protocol !== "https:") why = "only http and https addresses are fetched";
  } catch (e) {
    why = "a malformed address";
  }
  if (!why) return -1;
  Module.aed360Scratch = why;
  return lengthBytesUTF8(why);
});
// 1 when the address is of the page's own origin.
EM_JS(int, WebSameOrigin, (const char* address), {
  try {
    return new URL(UTF8ToString(address)).origin === location.origin ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace plat::web {
namespace {

// The fetch's status while it was closed before the end.
constexpr unsigned short kClosedStatus = 0xFFFF;

// What a streamed body is taken in at a time.
constexpr size_t kStreamBufferBytes = 256 * 1024;

const char* MethodName(eng::HttpMethod method) {
  switch (method) {
    case eng::HttpMethod::Head: return "HEAD";
    case eng::HttpMethod::Post: return "POST";
    case eng::HttpMethod::Get: break;
  }
  return "GET";
}

WebTransfer* Of(emscripten_fetch_t* fetch) { return static_cast<WebTransfer*>(fetch->userData); }

}  // namespace

WebTransfer::WebTransfer(eng::HttpMethod method, std::string url, eng::HttpOptions options)
    : method_(method), url_(std::move(url)), options_(std::move(options)), bodyLimit_(eng::BodyLimitOf(options_)) {}

WebTransfer::~WebTransfer() { Cancel(); }

void WebTransfer::Start() {
  startMs_ = lastActivityMs_ = paceWindowStartMs_ = emscripten_get_now();
  if (std::string why = eng::CheckRequestHeaders(options_.requestHeaders); !why.empty()) {
    Fail(why);
    return;
  }
  if (std::optional<std::string> why = TakeScratchText(WebUrlProblem(url_.c_str()))) {
    Fail(*why);
    return;
  }
  if (method_ == eng::HttpMethod::Get && !options_.filePath.empty()) {
    // The ".part" is made now, so that a store that cannot be written fails
    // before anything is fetched; a stale one of an earlier run is replaced.
    file_ = std::make_unique<eng::PartFile>(options_.filePath);
    std::string error;
    if (!file_->Open(&error)) {
      Fail(error, eng::StorageFailureOf(file_->ErrorNumber()));
      return;
    }
    // A file may be large: its body goes to the ".part" as it arrives.
    stream_ = std::make_unique<WebStream>(url_, options_.requestHeaders);
    buffer_.resize(kStreamBufferBytes);
    return;
  }
  for (const auto& [name, value] : options_.requestHeaders.All()) {
    headerTexts_.push_back(name);
    headerTexts_.push_back(value);
  }
  // The browser would answer from its cache what the server last sent (a
  // version file a day old, say): it asks the server again. Another origin
  // would first be asked whether it takes the header, so there the server's
  // own caching rules stand.
  if (!options_.requestHeaders.Get("Cache-Control") && WebSameOrigin(url_.c_str())) {
    headerTexts_.push_back("Cache-Control");
    headerTexts_.push_back("no-cache");
  }
  for (const std::string& text : headerTexts_) headerPointers_.push_back(text.c_str());
  headerPointers_.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, MethodName(method_));
  // REPLACE: straight to the network, never emscripten's own IndexedDB cache.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.userData = this;
  attr.onsuccess = &WebTransfer::OnSuccess;
  attr.onerror = &WebTransfer::OnError;
  attr.onprogress = &WebTransfer::OnProgress;
  attr.onreadystatechange = &WebTransfer::OnReadyStateChange;
  attr.requestHeaders = headerPointers_.data();
  if (method_ == eng::HttpMethod::Post) {
    attr.requestData = options_.body.data();
    attr.requestDataSize = options_.body.size();
  }
  fetch_ = emscripten_fetch(&attr, url_.c_str());
  if (!fetch_) Fail("the browser cannot send the request");
}

void WebTransfer::Cancel() {
  cancelled_ = true;
  Close();
  if (file_) file_->Remove();
}

void WebTransfer::Close() {
  if (stream_) stream_->Cancel();
  emscripten_fetch_t* fetch = fetch_;
  if (!fetch) return;
  fetch_ = nullptr;
  if (fetch->readyState != 4) WebAbortFetch(fetch->id);
  emscripten_fetch_close(fetch);
}

void WebTransfer::OnReadyStateChange(emscripten_fetch_t* fetch) {
  WebTransfer* t = Of(fetch);
  if (t->cancelled_ || t->report_.done) return;
  t->lastActivityMs_ = emscripten_get_now();
  if (fetch->readyState == 2) t->TakeFetchHeaders();
}

void WebTransfer::TakeFetchHeaders() {
  const size_t size = emscripten_fetch_get_response_headers_length(fetch_);
  std::string text(size + 1, '\0');
  if (size > 0) emscripten_fetch_get_response_headers(fetch_, text.data(), text.size());
  text.resize(std::strlen(text.c_str()));
  TakeHeaders(fetch_->status, text);
}

void WebTransfer::TakeHeaders(long code, const std::string& text) {
  report_.code = code;
  report_.headers.clear();
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + from, end - from);
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos)
      report_.headers.emplace_back(std::string(eng::TrimHeaderBlanks(line.substr(0, colon))),
                                   std::string(eng::TrimHeaderBlanks(line.substr(colon + 1))));
    from = end + 1;
  }
  ++report_.headersVersion;
  received_ = 0;
  total_ = -1;
  if (method_ != eng::HttpMethod::Head) {
    for (const auto& [name, value] : report_.headers) {
      if (!eng::EqualIgnoringCase(name, "Content-Length")) continue;
      char* end = nullptr;
      const long long length = std::strtoll(value.c_str(), &end, 10);
      if (end && *end == '\0' && length >= 0 && !value.empty()) total_ = length;
    }
  }
}

void WebTransfer::OnProgress(emscripten_fetch_t* fetch) {
  WebTransfer* t = Of(fetch);
  if (t->cancelled_ || t->report_.done) return;
  t->lastActivityMs_ = emscripten_get_now();
  const long long received = static_cast<long long>(fetch->dataOffset + fetch->numBytes);
  t->received_ = std::max(t->received_, received);
  if (fetch->totalBytes > 0 && t->total_ < 0) t->total_ = static_cast<long long>(fetch->totalBytes);
  // A body past its limit is given up at once, not once it has all arrived.
  if (fetch->status >= 200 && fetch->status < 300 && !t->WithinLimit(t->received_)) t->Close();
}

void WebTransfer::OnSuccess(emscripten_fetch_t* fetch) {
  WebTransfer* t = Of(fetch);
  if (t->cancelled_ || t->report_.done) return;
  NoteNetworkAnswer();
  if (t->report_.headersVersion == 0) t->TakeFetchHeaders();
  t->report_.code = fetch->status;
  const long long size = static_cast<long long>(fetch->numBytes);
  t->received_ = size;
  if (t->WithinLimit(size)) t->TakeBody(fetch->data, static_cast<size_t>(size));
  t->Close();
}

void WebTransfer::TakeBody(const char* data, size_t size) {
  if (!WithinExpected(static_cast<long long>(size))) return;
  if (method_ != eng::HttpMethod::Head && data) report_.body.assign(data, size);
  Finish(eng::HttpState::Succeeded, "", true);
}

bool WebTransfer::WithinExpected(long long size) {
  const long long expected = options_.expectedBodyBytes;
  if (method_ != eng::HttpMethod::Get || expected < 0 || size == expected) return true;
  Fail("the body has " + std::to_string(size) + " bytes, " + std::to_string(expected) + " were expected",
       eng::HttpFailure::BodySize);
  return false;
}

void WebTransfer::PumpStream(double nowMs) {
  if (report_.done || !stream_) return;
  const WebStream::Status status = stream_->Poll();
  if (status.answered && report_.headersVersion == 0) {
    NoteNetworkAnswer();
    TakeHeaders(status.code, stream_->HeadersText());
    lastActivityMs_ = nowMs;
  }
  const bool good = status.answered && status.code >= 200 && status.code < 300;
  // Everything queued now: the page adds nothing while this runs, so an
  // ended stream has handed over its last byte after this loop.
  for (size_t n = 0; good && (n = stream_->Take(buffer_.data(), buffer_.size())) > 0;) {
    lastActivityMs_ = nowMs;
    if (!WithinLimit(received_ + static_cast<long long>(n))) return;
    std::string error;
    if (!file_->Write(buffer_.data(), n, &error)) {
      Fail(error, eng::StorageFailureOf(file_->ErrorNumber()));
      return;
    }
    received_ += static_cast<long long>(n);
  }
  if (!status.ended) return;
  if (status.noAnswer) {
    NoteNetworkSilence();
    Fail(status.error);
  } else if (!status.error.empty()) {
    Fail(status.error);
  } else if (!good) {
    Fail("HTTP " + std::to_string(status.code), eng::HttpFailure::Status);
  } else if (WithinExpected(received_)) {
    StoreFile();
  }
}

void WebTransfer::StoreFile() {
  std::string error;
  if (!file_->Flush(&error) || !file_->Commit(&error)) {
    Fail(error, eng::StorageFailureOf(file_->ErrorNumber()));
    return;
  }
  // Stored only once IndexedDB has it: the copy may still be refused.
  if (IsBelowFolder(options_.filePath, PersistentFolder())) {
    persistTicket_ = PersistTicket();
    AwaitPersist();
    return;
  }
  Finish(eng::HttpState::Succeeded, "", true);
}

void WebTransfer::AwaitPersist() {
  switch (PersistOutcomeOf(persistTicket_)) {
    case PersistOutcome::Pending: return;
    case PersistOutcome::OverQuota:
      // The browser may have emptied the site's storage: this file is not kept either.
      persistTicket_ = -1;
      eng::CurrentStorage().DeleteFile(options_.filePath);
      Finish(eng::HttpState::Failed, "the browser refused to store the file: its storage quota is used up", false,
             eng::HttpFailure::NoSpace);
      return;
    case PersistOutcome::Copied:
    case PersistOutcome::Failed:
      // Another failure of the copy is retried with the next one; the page still has the file.
      persistTicket_ = -1;
      Finish(eng::HttpState::Succeeded, "", true);
      return;
  }
}

void WebTransfer::OnError(emscripten_fetch_t* fetch) {
  WebTransfer* t = Of(fetch);
  if (t->cancelled_ || t->report_.done || fetch->status == kClosedStatus) return;
  if (fetch->status == 0) {
    NoteNetworkSilence();
    t->Fail("no answer from the server (refused, unreachable, offline or not allowed by CORS)");
  } else {
    NoteNetworkAnswer();
    if (t->report_.headersVersion == 0) t->TakeFetchHeaders();
    t->report_.code = fetch->status;
    // An error page stays readable in memory; it never goes into the file.
    if (!t->file_ && fetch->data) t->report_.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    t->Fail("HTTP " + std::to_string(fetch->status), eng::HttpFailure::Status);
  }
  t->Close();
}

bool WebTransfer::WithinLimit(long long size) {
  if (bodyLimit_ < 0 || size <= bodyLimit_) return true;
  Fail("the body is longer than " + std::to_string(bodyLimit_) + " bytes", eng::HttpFailure::BodyTooLarge);
  return false;
}

void WebTransfer::Advance(double nowMs) {
  if (persistTicket_ >= 0) {
    AwaitPersist();
    return;
  }
  PumpStream(nowMs);
  if (report_.done || persistTicket_ >= 0 || (!fetch_ && !stream_)) return;
  const double timeout = options_.timeoutSeconds;
  if (timeout > 0 && nowMs - lastActivityMs_ > timeout * 1000) {
    Fail("no data for " + eng::SecondsText(timeout) + " s (timed out)");
  } else if (options_.deadlineSeconds > 0 && nowMs - startMs_ > options_.deadlineSeconds * 1000) {
    Fail("not done within " + eng::SecondsText(options_.deadlineSeconds) + " s (timed out)");
  } else if (options_.minBytesPerSecond > 0 && options_.lowSpeedSeconds > 0 &&
             nowMs - paceWindowStartMs_ >= options_.lowSpeedSeconds * 1000) {
    const long long moved = received_ - paceWindowBytes_;
    const double seconds = (nowMs - paceWindowStartMs_) / 1000;
    if (static_cast<double>(moved) < static_cast<double>(options_.minBytesPerSecond) * seconds) {
      Fail("fewer than " + std::to_string(options_.minBytesPerSecond) + " bytes a second for " +
           eng::SecondsText(options_.lowSpeedSeconds) + " s (timed out)");
    } else {
      paceWindowStartMs_ = nowMs;
      paceWindowBytes_ = received_;
    }
  }
  if (report_.done) Close();
}

void WebTransfer::Finish(eng::HttpState state, std::string error, bool sinkFinished, eng::HttpFailure failure) {
  if (report_.done) return;
  report_.state = state;
  report_.error = std::move(error);
  report_.failure = failure;
  report_.sinkFinished = sinkFinished;
  report_.done = true;
}

void WebTransfer::Fail(std::string error, eng::HttpFailure failure) {
  if (file_) file_->Remove();
  Finish(eng::HttpState::Failed, std::move(error), false, failure);
}

}  // namespace plat::web
