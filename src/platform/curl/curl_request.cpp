#include "platform/curl/curl_request.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/curl/curl_http_client.h"

namespace plat {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::string SecondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

long long BodyLimit(const eng::HttpOptions& options) {
  const long long max = options.maxBodyBytes;
  const long long expected = options.expectedBodyBytes;
  if (max < 0) return expected;
  return expected < 0 ? max : std::min(max, expected);
}

}  // namespace

CurlRequest::CurlRequest(CurlHttpClient* client, eng::HttpMethod method, std::string url,
                         eng::HttpOptions options)
    : eng::HttpRequest(method, std::move(url), std::move(options)), client_(client) {}

CurlRequest::~CurlRequest() {
  if (!IsDone()) StopTransfer();
  if (client_) client_->Forget(this);
  if (easy_) curl_easy_cleanup(easy_);
}

namespace {
constexpr long kReceiveBufferBytes = 512L * 1024;
}  // namespace

void CurlRequest::Start() {
  lastActivity_ = Clock::now();
  bodyLimit_ = BodyLimit(Options());
  easy_ = curl_easy_init();
  if (!easy_) return Fail("cannot create a transfer");

  // A HEAD has no body to store.
  if (Method() == eng::HttpMethod::Get && !Options().filePath.empty()) {
    file_ = std::make_unique<eng::PartFile>(Options().filePath);
    std::string error;
    if (!file_->Open(&error)) return FailStorage(error);
  }

  curl_easy_setopt(easy_, CURLOPT_URL, Url().c_str());
  curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy_, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(easy_, CURLOPT_USERAGENT, "aed360");
  // The client is polled once a frame: a larger buffer lets one poll take in
  // more of a video, so downloads are not capped by the frame rate.
  curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  if (Method() == eng::HttpMethod::Head)
    curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
  else
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
  curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
  curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);

  CURLMcode rc = curl_multi_add_handle(client_->multi(), easy_);
  if (rc != CURLM_OK) return Fail(curl_multi_strerror(rc));
  inMulti_ = true;
}

size_t CurlRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<CurlRequest*>(self);
  const size_t n = size * count;
  r->lastActivity_ = Clock::now();
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    // A new response (after a redirect or an interim answer): only the last one counts.
    r->MutableHeaders().Clear();
    return n;
  }
  if (Trim(line).empty()) {
    long code = 0;
    curl_easy_getinfo(r->easy_, CURLINFO_RESPONSE_CODE, &code);
    r->SetResponseCode(code);
    curl_off_t length = -1;
    if (r->Method() == eng::HttpMethod::Get)
      curl_easy_getinfo(r->easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    r->SetBytes(0, length);
    return n;
  }
  size_t colon = line.find(':');
  if (colon != std::string_view::npos)
    r->MutableHeaders().Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  return n;
}

size_t CurlRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* r = static_cast<CurlRequest*>(self);
  const size_t n = size * count;
  r->lastActivity_ = Clock::now();
  if (r->file_) {
    // An error page is not the file asked for.
    if (!r->Is2xx()) return n;
    if (!r->WithinLimit(n)) return 0;  // ends the transfer
    if (!r->file_->Write(data, n, &r->writeError_)) {
      r->writeFailure_ = eng::StorageFailureOf(r->file_->ErrorNumber());
      return 0;
    }
  } else {
    if (!r->WithinLimit(n)) return 0;
    r->AppendBody(data, n);
  }
  r->SetBytes(r->BytesReceived() + static_cast<long long>(n), r->BytesTotal());
  return n;
}

void CurlRequest::OnTransferDone(CURLcode result) {
  Detach();
  long code = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  SetResponseCode(code);
  if (result != CURLE_OK)
    return Fail(TransferError(result), result == CURLE_WRITE_ERROR ? writeFailure_ : eng::HttpFailure::Transfer);
  if (!Is2xx()) return Fail("HTTP " + std::to_string(code), eng::HttpFailure::Status);
  const long long expected = Options().expectedBodyBytes;
  if (Method() == eng::HttpMethod::Get && expected >= 0 && BytesReceived() != expected)
    return Fail("the body has " + std::to_string(BytesReceived()) + " bytes, " + std::to_string(expected) +
                    " were expected",
                eng::HttpFailure::BodySize);
  if (!file_) return Finish(eng::HttpState::Succeeded, "", true);
  file_->BeginSync();
}

bool CurlRequest::WithinLimit(size_t more) {
  if (bodyLimit_ < 0 || BytesReceived() + static_cast<long long>(more) <= bodyLimit_) return true;
  writeError_ = "the body is longer than " + std::to_string(bodyLimit_) + " bytes";
  writeFailure_ = eng::HttpFailure::BodyTooLarge;
  return false;
}

void CurlRequest::Advance(Clock::time_point now) {
  if (IsDone()) return;
  if (inMulti_) {
    double timeout = Options().timeoutSeconds;
    if (timeout > 0 && std::chrono::duration<double>(now - lastActivity_).count() > timeout) {
      Detach();
      Fail("no data for " + SecondsText(timeout) + " s (timed out)");
    }
    return;
  }
  if (file_ && file_->SyncDone()) {
    std::string error;
    if (file_->Commit(&error))
      Finish(eng::HttpState::Succeeded, "", true);
    else
      FailStorage(error);
  }
}

void CurlRequest::Orphan() {
  if (!IsDone()) Abort();
  client_ = nullptr;
}

void CurlRequest::StopTransfer() {
  Detach();
  if (file_) file_->Discard();
}

void CurlRequest::Detach() {
  if (inMulti_ && client_) curl_multi_remove_handle(client_->multi(), easy_);
  inMulti_ = false;
}

void CurlRequest::Fail(std::string error, eng::HttpFailure failure) {
  if (file_) file_->Discard();
  Finish(eng::HttpState::Failed, std::move(error), false, failure);
}

void CurlRequest::FailStorage(std::string error) {
  Fail(std::move(error), eng::StorageFailureOf(file_ ? file_->ErrorNumber() : 0));
}

std::string CurlRequest::TransferError(CURLcode result) const {
  if (result == CURLE_WRITE_ERROR && !writeError_.empty()) return writeError_;
  if (errorBuffer_[0]) return errorBuffer_;
  return curl_easy_strerror(result);
}

}  // namespace plat
