#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tool {

// How a server answers a GET for a file of `size` bytes, given the request's
// Range and If-Range headers (empty when absent) and the file's validators.
// One range is served (bytes=A-B, A- or -N); several ranges, a malformed one
// or an If-Range that names another copy get the whole file.
struct RangeAnswer {
  int status = 200;  // 200, 206 or 416
  std::uint64_t first = 0;
  std::uint64_t length = 0;
  std::string contentRange;  // the Content-Range header; empty for 200
};

RangeAnswer AnswerRange(std::string_view range, std::string_view ifRange, std::uint64_t size, std::string_view etag,
                        std::string_view lastModified);

// A strong entity tag from a file's size and modification time (nanoseconds).
std::string EntityTag(std::uint64_t size, std::int64_t modifiedNs);
// Whether an If-None-Match header (a list of tags, or "*") names the copy
// whose tag is `etag`; false for an empty header.
bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view etag);
// The HTTP date of a moment in seconds since the epoch ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDate(std::int64_t seconds);

}  // namespace tool
