#include "catalog/white_space.h"

#include <array>

namespace aed {
namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// UTF-8 forms of the non-ASCII white-space characters.
constexpr std::array<std::string_view, 19> kUnicodeSpaces = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// Length of the white-space character at the start (front) or end of text, 0 if none.
size_t SpaceLength(std::string_view text, bool front) {
  if (text.empty()) return 0;
  if (IsAsciiSpace(front ? text.front() : text.back())) return 1;
  auto matches = [&](std::string_view s) { return front ? text.starts_with(s) : text.ends_with(s); };
  for (std::string_view s : kUnicodeSpaces)
    if (matches(s)) return s.size();
  return 0;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  while (size_t n = SpaceLength(text, true)) text.remove_prefix(n);
  while (size_t n = SpaceLength(text, false)) text.remove_suffix(n);
  return text;
}

}  // namespace aed
