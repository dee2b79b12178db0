/*
 * Decodes bytes in UTF-8, UTF-16, UTF-32, UTF-7 or ASCII into UTF-8 strings. Malformed input
 * raises no error; where a replacement is made it is U+FFFD, or a question mark in the ASCII
 * decoder. The UTF-16 and UTF-7 decoders first collect 16-bit units and share FromUtf16Units,
 * which joins surrogate pairs. AppendUtf8 is the one place where code points are checked and
 * encoded.
 */
#include "ui/text_encodings.h"

#include <cstdint>
#include <vector>

namespace aed {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced before the length
  // is chosen. U+00E9, for example, takes two bytes: C3 A9.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string FromUtf16Units(const std::vector<char16_t>& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600; the extra step of i skips
      // the low half.
      AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      AppendUtf8(out, u);  // lone surrogates are replaced there
    }
  }
  return out;
}

int Base64Value(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string DecodeAsUtf8(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t b = Byte(bytes, i);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
      AppendUtf8(out, kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    size_t k = 1;
    for (; k <= static_cast<size_t>(extra); ++k) {
      if (i + k >= bytes.size() || (Byte(bytes, i + k) & 0xC0) != 0x80) break;
      cp = (cp << 6) | (Byte(bytes, i + k) & 0x3F);
    }
    const bool complete = k == static_cast<size_t>(extra) + 1;
    // The smallest code point that needs this length: C0 AF decodes to 0x2F, below 0x80, and
    // becomes one U+FFFD.
    const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
    AppendUtf8(out, complete && cp >= least ? cp : kReplacement);  // overlong forms are not characters
    // k is at least 1, so the loop always advances. In E2 82 41 the 41 stops the sequence: two
    // bytes give one U+FFFD and 41 is read next as 'A'.
    i += k;  // a broken sequence is replaced once, up to the byte that broke it
  }
  return out;
}

std::string DecodeAsUtf32(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  // Low byte first, so 41 00 00 00 is 'A'.
  for (; i + 4 <= bytes.size(); i += 4)
    AppendUtf8(out, static_cast<char32_t>(Byte(bytes, i)) | static_cast<char32_t>(Byte(bytes, i + 1)) << 8 |
                        static_cast<char32_t>(Byte(bytes, i + 2)) << 16 |
                        static_cast<char32_t>(Byte(bytes, i + 3)) << 24);
  // One to three bytes left over give a single U+FFFD.
  if (i < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

std::string DecodeAsAscii(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) out += static_cast<uint8_t>(c) < 0x80 ? c : '?';
  return out;
}

std::string DecodeAsUtf7(std::string_view bytes) {
  std::string out;
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t b = Byte(bytes, i);
    if (b >= 0x80) {
      AppendUtf8(out, kReplacement);
      ++i;
      continue;
    }
    if (b != '+') {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    ++i;
    if (i < bytes.size() && Byte(bytes, i) == '-') {  // "+-" is a plus sign
      out += '+';
      ++i;
      continue;
    }
    // Modified base64 of UTF-16 units, up to the first byte outside the alphabet.
    std::vector<char16_t> units;
    uint32_t bits = 0;
    int count = 0;
    while (i < bytes.size()) {
      const int v = Base64Value(Byte(bytes, i));
      if (v < 0) break;
      // Old bits may shift out at the top: only the low count bits are still needed, at most 21.
      // For "+AGE-" the values 0, 6 and 4 make 18 bits, of which the upper 16 give 0x61, 'a', and
      // the last 2 are dropped.
      bits = (bits << 6) | static_cast<uint32_t>(v);
      count += 6;
      if (count >= 16) {
        count -= 16;
        units.push_back(static_cast<char16_t>((bits >> count) & 0xFFFF));
      }
      ++i;
    }
    out += FromUtf16Units(units);
    if (i < bytes.size() && Byte(bytes, i) == '-') ++i;  // the '-' that ends a shift is absorbed
  }
  return out;
}

std::string DecodeAsUtf16(std::string_view bytes) {
  std::vector<char16_t> units;
  size_t i = 0;
  for (; i + 2 <= bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(Byte(bytes, i) | Byte(bytes, i + 1) << 8));
  std::string out = FromUtf16Units(units);
  if (i < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

std::string EncodeDefault(std::string_view text) { return std::string(text); }
std::string DecodeDefault(std::string_view bytes) { return DecodeAsUtf8(bytes); }

}  // namespace aed
