#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The next code point of UTF-8 text from byte `at`, which moves past it. A
// byte that does not start a well-formed sequence (a stray continuation, a
// cut, overlong or surrogate sequence, past U+10FFFF) reads as U+FFFD and
// moves one byte on.
inline uint32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  uint32_t cp = lead & (0x3Fu >> more);
  if (more == 0 || lead > 0xF4 || at + size_t(more) >= text.size()) {
    ++at;
    return kReplacementCharacter;
  }
  for (int i = 1; i <= more; ++i) {
    const unsigned char c = byte(at + size_t(i));
    if ((c & 0xC0) != 0x80) {
      ++at;
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++at;
    return kReplacementCharacter;
  }
  at += size_t(more) + 1;
  return cp;
}

}  // namespace plat
