/*
 * Turns a Content-Length header into a byte count, treating a missing, unparsable or negative
 * value alike as no size.
 */
#include "content/content_length.h"

#include "content/number_text.h"

namespace aed {

std::optional<std::int64_t> ParseContentLength(std::string_view text) {
  const std::optional<std::int64_t> bytes = ParseInt64(text);
  // Zero passes: an empty file has a known size.
  if (!bytes || *bytes < 0) return std::nullopt;
  return bytes;
}

std::optional<std::int64_t> ContentLengthOf(const eng::HttpRequest& request) {
  const std::optional<std::string> header = request.Header("Content-Length");
  if (!header) return std::nullopt;
  return ParseContentLength(*header);
}

}  // namespace aed
