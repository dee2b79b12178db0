/*
 * Works out which bytes of a file answer a Range header, and makes and compares the tags and dates
 * that tell a client whether its copy is current. AnswerRange gives a status, a first byte, a
 * length and the Content-Range text: it falls back to the whole file when it cannot use the
 * header, and answers 416 when the range holds no byte of the file. No state is kept between
 * calls.
 */
#include "byte_range.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>

namespace tool {
namespace {

std::optional<std::uint64_t> Number(std::string_view s) {
  std::uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Digits only: empty text, a sign, trailing characters or a value beyond 64 bits gives nullopt.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

RangeAnswer Whole(std::uint64_t size) { return {200, 0, size, {}}; }

}  // namespace

RangeAnswer AnswerRange(std::string_view range, std::string_view ifRange, std::uint64_t size, std::string_view etag,
                        std::string_view lastModified) {
  if (range.empty()) return Whole(size);
  // If-Range takes a strong comparison: only the same copy is served in part.
  if (!ifRange.empty() && ifRange != etag && ifRange != lastModified) return Whole(size);
  if (!range.starts_with("bytes=")) return Whole(size);
  range.remove_prefix(6);
  const size_t dash = range.find('-');
  if (dash == std::string_view::npos || range.find(',') != std::string_view::npos) return Whole(size);
  const std::string_view from = range.substr(0, dash);
  const std::string_view to = range.substr(dash + 1);
  std::uint64_t first = 0;
  // Keeps size - 1 from wrapping on an empty file; both branches below return before this 0 could
  // be served.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (from.empty()) {  // the last N bytes
    const std::optional<std::uint64_t> n = Number(to);
    if (!n) return Whole(size);
    if (*n == 0 || size == 0) return {416, 0, 0, "bytes */" + std::to_string(size)};
    // Of 1000 bytes, "-200" starts at 800, and "-5000" starts at 0.
    first = *n >= size ? 0 : size - *n;
  } else {
    const std::optional<std::uint64_t> a = Number(from);
    if (!a) return Whole(size);
    first = *a;
    if (!to.empty()) {
      const std::optional<std::uint64_t> b = Number(to);
      if (!b || *b < first) return Whole(size);
      // An end past the file is cut back: "900-5000" of 1000 bytes gives 900 to 999, a length of
      // 100.
      if (*b < last) last = *b;
    }
    if (first >= size) return {416, 0, 0, "bytes */" + std::to_string(size)};
  }
  return {206, first, last - first + 1,
          "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size)};
}

std::string EntityTag(std::uint64_t size, std::int64_t modifiedNs) {
  char buf[64];
  // The quotes are part of the tag: size 255 and time 16 give "ff-10" with its quotes.
  std::snprintf(buf, sizeof buf, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(modifiedNs));
  return buf;
}

bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view etag) {
  while (!ifNoneMatch.empty()) {
    const size_t comma = ifNoneMatch.find(',');
    std::string_view tag = ifNoneMatch.substr(0, comma);
    // Without another comma the rest becomes empty, which ends the loop.
    ifNoneMatch = comma == std::string_view::npos ? std::string_view() : ifNoneMatch.substr(comma + 1);
    while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
    while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
    if (tag == "*") return true;
    if (tag.starts_with("W/")) tag.remove_prefix(2);  // If-None-Match compares weakly
    // Empty items, as in "a,,b", never match.
    if (!tag.empty() && tag == etag) return true;
  }
  return false;
}

std::string HttpDate(std::int64_t seconds) {
  // Spelled out because HTTP dates are in English whatever the locale; the order follows tm_wday
  // and tm_mon, which count from 0 at Sunday and January.
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace tool
