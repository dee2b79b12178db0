#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "content/number_culture.h"

namespace aed {

// Decimal numbers as the content files write them: optional surrounding white
// space, an optional sign, digits with the culture's decimal separator (and its
// group separator between groups of three in the whole part), an optional
// exponent. No NaN, infinity or hexadecimal forms; a value too large for the
// type does not read, one too small reads as zero.
std::optional<double> ParseDouble(std::string_view text, const NumberCulture& culture);
std::optional<float> ParseFloat(std::string_view text, const NumberCulture& culture);

// Optional surrounding white space, an optional sign, digits; must fit 32 bits.
std::optional<std::int32_t> ParseInt32(std::string_view text);
// The same form, within 64 bits.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace aed
