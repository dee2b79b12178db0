/*
 * Turns byte counts into a megabyte number or a short text, dividing by powers of 1024.
 */
#include "content/conversion_util.h"

#include <charconv>
#include <cmath>

namespace aed {

double ConversionUtil::ConvertBytesToMegabytes(std::int64_t bytes) {
  // This is 1/1024, a power of two, so the scaling adds no rounding; only the cast to float can
  // round, for counts above 16,777,216.
  constexpr float kPerKilo = 0.0009765625f;
  const float megabytes = static_cast<float>(bytes) * kPerKilo * kPerKilo;
  return static_cast<double>(megabytes);
}

std::string ConversionUtil::ToSize(std::int64_t value, SizeUnits unit, const NumberCulture& culture) {
  // ldexp gives 1024^unit: with a unit value of 2, 1572864 / 1048576 is 1.5, written as "1.50".
  const double quotient = static_cast<double>(value) / std::ldexp(1.0, 10 * static_cast<int>(unit));
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, quotient, std::chars_format::fixed, 2);
  std::string text = ec == std::errc{} ? std::string(buffer, end) : std::string("0.00");
  // A tiny negative size reads as zero, not as "-0.00".
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) text[point] = culture.decimalSeparator;
  return text;
}

std::string ConversionUtil::Foo(std::int32_t number) {
  std::size_t index = 0;
  while (index < suffixes.size()) {
    ++index;
    const std::int64_t divisor = std::int64_t{1} << (10 * index);
    // For 1536 the divisor 1024 leaves 1, so the loop goes on; 1048576 leaves 0, so the previous
    // unit is used: "1 KB".
    if (number / divisor != 0) continue;
    const std::int64_t unitSize = std::int64_t{1} << (10 * (index - 1));
    return std::to_string(number / unitSize) + std::string(suffixes[index - 1]);
  }
  return std::to_string(number);
}

}  // namespace aed
