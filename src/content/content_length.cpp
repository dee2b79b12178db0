#include "content/content_length.h"

#include "content/number_text.h"

namespace aed {

std::optional<std::int32_t> ContentLengthOf(const eng::HttpRequest& request) {
  const std::optional<std::string> header = request.Header("Content-Length");
  if (!header) return std::nullopt;
  const std::optional<std::int32_t> bytes = ParseInt32(*header);
  if (!bytes || *bytes < 0) return std::nullopt;
  return bytes;
}

}  // namespace aed
