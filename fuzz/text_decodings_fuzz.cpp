// Text decodings: bytes of any kind come out as valid UTF-8, and valid UTF-8
// passes the platform's default encoding unchanged.
#include "fuzz_support.h"
#include "ui/text_encodings.h"

namespace {

// Shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzzsupport::Text(data, size);
  for (auto decode : {aed::DecodeAsUtf8, aed::DecodeAsUtf32, aed::DecodeAsAscii, aed::DecodeAsUtf7, aed::DecodeAsUtf16,
                      aed::DecodeDefault})
    FUZZ_CHECK(IsUtf8(decode(bytes)));
  if (IsUtf8(bytes)) {
    FUZZ_CHECK(aed::DecodeAsUtf8(bytes) == bytes);
    FUZZ_CHECK(aed::DecodeDefault(aed::EncodeDefault(bytes)) == bytes);
  }
  return 0;
}
