/*
 * Parses numbers typed or stored as text, refusing anything left over after the number. Reals are
 * first rewritten by ToPlain, which applies the culture's separators, into the plain form
 * std::from_chars reads; ParseReal then converts that and settles range errors. Integers skip the
 * rewriting and accept no separators. Bad input gives nullopt, never a partial value.
 */
#include "content/number_text.h"

#include <charconv>
#include <string>
#include <system_error>

namespace aed {
namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed,
// whatever the locale.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text and must not outlive it.
std::string_view TrimWhite(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

// A number rewritten in the form std::from_chars reads, plus whether its
// magnitude is at least one, which tells overflow from underflow.
struct PlainNumber {
  std::string text;
  bool atLeastOne = false;
};

// Whole part with optional grouping. Groups after the first hold exactly three
// digits, so that "1.5" in a culture grouping with full stops is not fifteen.
bool ScanWholePart(std::string_view s, std::size_t& i, char group, std::string& digits) {
  std::size_t groupLength = 0;
  bool grouped = false;
  while (i < s.size()) {
    const char c = s[i];
    if (IsDigit(c)) {
      digits += c;
      ++groupLength;
      ++i;
      continue;
    }
    if (group == '\0' || c != group) break;
    // The first group holds one to three digits and later ones exactly three: "1,234" passes,
    // while ",123" and "12,34,567" fail.
    if (groupLength == 0 || (grouped ? groupLength != 3 : groupLength > 3)) return false;
    grouped = true;
    groupLength = 0;
    ++i;
  }
  // The last group is checked here, as no separator follows it: "1,23" and "1," are refused.
  return !grouped || groupLength == 3;
}

std::optional<PlainNumber> ToPlain(std::string_view text, const NumberCulture& culture) {
  const std::string_view s = TrimWhite(text);
  const char decimal = culture.decimalSeparator;
  // When both separators are equal the decimal one wins; otherwise the whole part would swallow it
  // as a group mark.
  const char group = culture.groupSeparator == decimal ? '\0' : culture.groupSeparator;
  std::size_t i = 0;
  PlainNumber plain;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // Only a minus is carried over, since std::from_chars accepts no leading plus.
    if (s[i] == '-') plain.text += '-';
    ++i;
  }
  std::string whole;
  if (!ScanWholePart(s, i, group, whole)) return std::nullopt;
  std::string fraction;
  if (i < s.size() && s[i] == decimal) {
    ++i;
    while (i < s.size() && IsDigit(s[i])) fraction += s[i++];
  }
  // One side of the separator may be empty, as in ".5" or "5.", but not both. This also refuses
  // "nan" and "inf", which std::from_chars would take.
  if (whole.empty() && fraction.empty()) return std::nullopt;

  long long exponent = 0;
  std::string exponentText;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t first = i;
    while (i < s.size() && IsDigit(s[i])) {
      // Further digits are read but no longer counted, so that a long exponent cannot overflow;
      // the value stays below ten thousand million.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
      ++i;
    }
    if (i == first) return std::nullopt;
    if (negative) exponent = -exponent;
    exponentText = "e" + std::to_string(exponent);
  }
  if (i != s.size()) return std::nullopt;

  // Decimal order of the leading non-zero digit decides the side of one.
  const std::size_t lead = whole.find_first_not_of('0');
  long long order = 0;
  if (lead != std::string::npos) {
    order = static_cast<long long>(whole.size() - lead);
  } else {
    const std::size_t fracLead = fraction.find_first_not_of('0');
    // For 0.05e2 the order is -1, and with the exponent 2 the sum 1 is positive: the value, 5, is
    // at least one. All zeros get an order so low that no exponent read above can lift it.
    order = fracLead == std::string::npos ? -1'000'000'000'000LL : -static_cast<long long>(fracLead);
  }
  plain.atLeastOne = order + exponent > 0;

  plain.text += whole.empty() ? "0" : whole;
  if (!fraction.empty()) plain.text += "." + fraction;
  plain.text += exponentText;
  return plain;
}

template <typename T>
std::optional<T> ParseReal(std::string_view text, const NumberCulture& culture) {
  const std::optional<PlainNumber> plain = ToPlain(text, culture);
  if (!plain) return std::nullopt;
  const char* begin = plain->text.data();
  const char* end = begin + plain->text.size();
  T value{};
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  // Too large and too small give the same error code: "1e400" is refused, while "-1e-400" becomes
  // zero with its sign kept.
  if (ec == std::errc::result_out_of_range) {
    if (plain->atLeastOne) return std::nullopt;
    return plain->text.front() == '-' ? -T{0} : T{0};
  }
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text, const NumberCulture& culture) {
  return ParseReal<double>(text, culture);
}

std::optional<float> ParseFloat(std::string_view text, const NumberCulture& culture) {
  return ParseReal<float>(text, culture);
}

namespace {

template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
  std::string_view s = TrimWhite(text);
  // std::from_chars takes a minus but no plus, so the plus is removed here; without the next check
  // "+-5" would then pass as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  Int value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Empty text, a value outside the type's range and trailing characters, as in "1,000", all end
  // here.
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }

std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }

}  // namespace aed
