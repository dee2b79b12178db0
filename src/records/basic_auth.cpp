/*
 * Encodes bytes as base64, three at a time, and builds the value of an HTTP Basic header from
 * that.
 */
#include "records/basic_auth.h"

namespace aed {

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts keep a byte above 127 from being sign-extended over the bits of its neighbours.
    const unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[n >> 18 & 63];
    out += kAlphabet[n >> 12 & 63];
    out += kAlphabet[n >> 6 & 63];
    out += kAlphabet[n & 63];
  }
  const size_t left = bytes.size() - i;
  if (left == 0) return out;
  // One byte left gives two characters and "==", two give three characters and "=": "M" becomes
  // "TQ==".
  unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
  if (left == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
  out += kAlphabet[n >> 18 & 63];
  out += kAlphabet[n >> 12 & 63];
  out += left == 2 ? kAlphabet[n >> 6 & 63] : '=';
  out += '=';
  return out;
}

std::string BasicAuthorization(std::string_view user, std::string_view password) {
  std::string pair;
  pair.reserve(user.size() + 1 + password.size());
  pair.append(user).append(":").append(password);
  return "Basic " + Base64(pair);
}

}  // namespace aed
