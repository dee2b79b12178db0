/*
 * Holds the parts of a request that do not depend on a network back end: how it ends, how far
 * along it is, header lookup and checks, and the body limit. A back end updates the request and
 * ends it through Finish, where the first outcome wins; Abort takes the same way after stopping
 * the transfer. NoHttpClient shows the shortest path, handing out requests that have already
 * failed.
 */
#include "engine/http.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

namespace eng {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char, which bytes above 127 are
           // where char is signed.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void HttpHeaders::Add(std::string name, std::string value) { items_.emplace_back(std::move(name), std::move(value)); }

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const auto& [n, v] : items_)
    if (EqualIgnoringCase(n, name)) return v;
  return std::nullopt;
}

HttpRequest::HttpRequest(HttpMethod method, std::string url, HttpOptions options)
    : method_(method), url_(std::move(url)), options_(std::move(options)) {}

float HttpRequest::Progress() const {
  if (state_ == HttpState::Succeeded) return 1.0f;
  // Covers both an unannounced total (-1) and an empty body (0), which would divide by zero.
  if (bytesTotal_ <= 0) return 0.0f;
  double p = static_cast<double>(bytesReceived_) / static_cast<double>(bytesTotal_);
  return static_cast<float>(std::clamp(p, 0.0, 1.0));
}

void HttpRequest::Abort() {
  if (IsDone()) return;
  StopTransfer();
  Finish(HttpState::Aborted, "aborted", false);
}

void HttpRequest::Finish(HttpState state, std::string error, bool sinkFinished, HttpFailure failure) {
  // A request ends once: a later call leaves the state, error and failure kind as they are.
  if (IsDone()) return;
  state_ = state;
  error_ = std::move(error);
  sinkFinished_ = sinkFinished;
  if (state != HttpState::Failed)
    failure_ = HttpFailure::None;
  else
    failure_ = failure == HttpFailure::None ? HttpFailure::Transfer : failure;
}

long long BodyLimitOf(const HttpOptions& options) {
  const long long max = options.maxBodyBytes;
  const long long expected = options.expectedBodyBytes;
  // A negative limit means none, so it must not reach min: with max -1 and expected 500 the limit
  // is 500, not -1.
  if (max < 0) return expected;
  return expected < 0 ? max : std::min(max, expected);
}

std::string_view TrimHeaderBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

HttpFailure StorageFailureOf(int errorNumber) {
  return errorNumber == ENOSPC || errorNumber == EDQUOT ? HttpFailure::NoSpace : HttpFailure::Storage;
}

std::string CheckRequestHeaders(const HttpHeaders& headers) {
  // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before it.
  auto breaksLine = [](std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; };
  for (const auto& [name, value] : headers.All()) {
    if (name.empty() || name.find_first_of(": \t") != std::string::npos || breaksLine(name))
      return "a request header name is not a token";
    if (breaksLine(value)) return "the request header " + name + " holds a line break";
  }
  return {};
}

namespace {

class UnsentRequest : public HttpRequest {
 public:
  UnsentRequest(HttpMethod method, const std::string& url, const HttpOptions& options)
      : HttpRequest(method, url, options) {
    // The state is set during construction, so the caller never sees this request running.
    Finish(HttpState::Failed, "no HTTP client is installed", false);
  }

 protected:
  void StopTransfer() override {}
};

}  // namespace

std::shared_ptr<HttpRequest> NoHttpClient::Send(HttpMethod method, const std::string& url, const HttpOptions& options) {
  return std::make_shared<UnsentRequest>(method, url, options);
}

}  // namespace eng
