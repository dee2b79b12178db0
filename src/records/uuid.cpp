/*
 * Makes random UUIDs: NewUuid draws 16 bytes and UuidText marks and prints them.
 */
#include "records/uuid.h"

#include <random>

namespace aed {

std::string UuidText(std::array<uint8_t, 16> bytes) {
  // The high four bits become 4, the version, so 0xff turns into 0x4f.
  bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);
  // The top two bits become 10, the variant: 0xff turns into 0xbf and 0x00 into 0x80.
  bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t k = 0; k < bytes.size(); ++k) {
    // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
    if (k == 4 || k == 6 || k == 8 || k == 10) text += '-';
    text += kHex[bytes[k] >> 4];
    text += kHex[bytes[k] & 0x0f];
  }
  return text;
}

std::string NewUuid() {
  // The system's entropy source: ids made on two machines must not meet.
  static std::random_device source;
  std::array<uint8_t, 16> bytes{};
  for (size_t k = 0; k < bytes.size(); k += 4) {
    const uint32_t r = source();
    for (size_t b = 0; b < 4; ++b) bytes[k + b] = uint8_t(r >> (8 * b));
  }
  return UuidText(bytes);
}

}  // namespace aed
