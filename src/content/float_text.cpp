/*
 * Writes a float in plain fixed notation, never with an exponent, then swaps the full stop
 * std::to_chars writes for the culture's decimal separator.
 */
#include "content/float_text.h"

#include <charconv>

namespace aed {

std::string FloatText(float value, const NumberCulture& culture) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  std::string text = ec == std::errc{} ? std::string(buffer, end) : std::string("0");
  const size_t point = text.find('.');
  if (point != std::string::npos) text[point] = culture.decimalSeparator;
  return text;
}

}  // namespace aed
