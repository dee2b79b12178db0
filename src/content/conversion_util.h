#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/number_culture.h"
#include "content/size_units.h"

namespace aed {

// Byte counts to megabytes and to short texts; a megabyte is 1,048,576 bytes.
class ConversionUtil {
 public:
  static constexpr std::array<std::string_view, 6> suffixes{" B", " KB", " MB", " GB", " TB", " PB"};

  // Computed in single precision, like the sizes the downloads keep.
  static double ConvertBytesToMegabytes(std::int64_t bytes);

  // value / 1024^unit with two decimals and the culture's decimal separator;
  // no unit text.
  static std::string ToSize(std::int64_t value, SizeUnits unit,
                            const NumberCulture& culture = NumberCulture::Current());

  // The number in the largest unit whose whole quotient is not zero, with that
  // unit's suffix: 1024 gives "1 KB".
  static std::string Foo(std::int32_t number);
};

}  // namespace aed
