#pragma once
#include <locale>
#include <optional>

namespace aed {

// The separators a culture writes numbers with. groupSeparator '\0' means the
// culture groups no digits, so no separator is accepted inside a number.
struct NumberCulture {
  char decimalSeparator = '.';
  char groupSeparator = '\0';

  // Full stop as decimal point, comma between groups of thousands.
  static NumberCulture Invariant();
  // The separators of a C++ locale; unusable separators fall back to the
  // invariant ones.
  static NumberCulture FromLocale(const std::locale& locale);

  // The device's current culture: the one set with SetCurrent, otherwise the
  // C++ global locale's at the moment of the call.
  static NumberCulture Current();
  static void SetCurrent(std::optional<NumberCulture> culture);
};

}  // namespace aed
