#include "content/number_culture.h"

#include <string>

namespace aed {
namespace {

std::optional<NumberCulture>& CurrentOverride() {
  static std::optional<NumberCulture> culture;
  return culture;
}

// A separator must not be confused with a digit, a sign, an exponent mark or
// white space, and must be one byte of ASCII.
bool UsableSeparator(char c) {
  if (c <= ' ' || c > '~') return false;
  if (c >= '0' && c <= '9') return false;
  return c != '+' && c != '-' && c != 'e' && c != 'E';
}

}  // namespace

NumberCulture NumberCulture::Invariant() { return {'.', ','}; }

NumberCulture NumberCulture::FromLocale(const std::locale& locale) {
  const auto& punct = std::use_facet<std::numpunct<char>>(locale);
  NumberCulture culture;
  if (UsableSeparator(punct.decimal_point())) culture.decimalSeparator = punct.decimal_point();
  const std::string grouping = punct.grouping();
  const bool groups = !grouping.empty() && grouping[0] > 0;
  const char group = punct.thousands_sep();
  if (groups && UsableSeparator(group) && group != culture.decimalSeparator) culture.groupSeparator = group;
  return culture;
}

NumberCulture NumberCulture::Current() {
  if (CurrentOverride()) return *CurrentOverride();
  return FromLocale(std::locale());
}

void NumberCulture::SetCurrent(std::optional<NumberCulture> culture) { CurrentOverride() = culture; }

}  // namespace aed
