#pragma once
#include <string>
#include <string_view>

namespace aed {

// Bytes read under one encoding, given back as UTF-8 text. Bytes that do not
// form a character of the encoding become U+FFFD.
std::string DecodeAsUtf8(std::string_view bytes);
std::string DecodeAsUtf32(std::string_view bytes);  // little-endian
std::string DecodeAsAscii(std::string_view bytes);  // bytes above 0x7F become '?'
std::string DecodeAsUtf7(std::string_view bytes);
std::string DecodeAsUtf16(std::string_view bytes);  // little-endian
// The platform's default encoding is UTF-8 here.
std::string EncodeDefault(std::string_view text);
std::string DecodeDefault(std::string_view bytes);

}  // namespace aed
