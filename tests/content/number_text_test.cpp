// Covers src/content/number_text.cpp.
#include "content/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <optional>

namespace aed {
namespace {

// Table-driven checks that text becomes a double, a float or a 32-bit integer, or nullopt when it
// does not read as a whole. The two floating-point parsers take their separators from the
// NumberCulture passed in, while the integer parser takes none. The last test looks at where a
// culture comes from, a std::locale or the process-wide current setting, and has to put back the
// global state it changes.
const NumberCulture kInvariant = NumberCulture::Invariant();
const NumberCulture kItalian{',', '.'};

// Group separators count only in well-formed groups: "1,000.5" is 1000.5, but "1,0000" and
// "1234,567" fail. Underflow and overflow differ too: "1e-400" gives zero, "1e400" gives nullopt.
TEST(ParseDouble, InvariantForms) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"65.5", 65.5},
      {" \t65.5\v ", 65.5},
      {"+1", 1.0},
      {"-2.5", -2.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"-1.5e+1", -15.0},
      {"1,000.5", 1000.5},
      {"1e-400", 0.0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1 2", std::nullopt},
      {"- 1", std::nullopt},
      {"+-1", std::nullopt},
      {"1-", std::nullopt},
      {"NaN", std::nullopt},
      {"Infinity", std::nullopt},
      {"inf", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},
      {"12,5", std::nullopt},
      {",5", std::nullopt},
      {"1,", std::nullopt},
      {"1,0000", std::nullopt},
      {"1234,567", std::nullopt},
      {"1.5,000", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseDouble(c.text, kInvariant), c.value);
  }
}

TEST(ParseFloat, SinglePrecisionRangeAndRounding) {
  EXPECT_EQ(ParseFloat("0.1", kInvariant), 0.1f);  // rounded once, straight to float
  // The largest float is about 3.4028e38, so this value would fit a double and must still fail
  // here.
  EXPECT_EQ(ParseFloat("3.5e38", kInvariant), std::nullopt);
  EXPECT_EQ(ParseFloat("-3.5e38", kInvariant), std::nullopt);
  const auto tiny = ParseFloat("-1e-50", kInvariant);
  ASSERT_TRUE(tiny);
  // Negative zero compares equal to 0.0f, so only the signbit check below proves that the sign
  // survived the underflow.
  EXPECT_EQ(*tiny, 0.0f);
  EXPECT_TRUE(std::signbit(*tiny));
  EXPECT_EQ(ParseFloat("1,5", kItalian), 1.5f);
  EXPECT_EQ(ParseFloat("1.234.567,5", kItalian), 1234567.5f);
  // The full stop groups digits here and needs three after it, so this must not read as 15.
  EXPECT_EQ(ParseFloat("1.5", kItalian), std::nullopt);
}

// One step past either limit fails instead of wrapping, and "2.0" and "1e2" fail although their
// values are whole.
TEST(ParseInt32, FormsAndRange) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"2", 2},
      {" -3 ", -3},
      {"+7", 7},
      {"007", 7},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"2.0", std::nullopt},
      {"1e2", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"0x1", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt32(c.text), c.value);
  }
}

// A locale whose numbers look Italian, built here so no installed locale is needed.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the byte value 3, not the digit '3': groups of three, repeated for all higher
  // digits.
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberCulture, FromLocaleAndCurrent) {
  // The locale owns the facet and deletes it with the last locale using it, so there is no delete
  // here.
  const std::locale comma(std::locale::classic(), new CommaPunct);
  const NumberCulture fromComma = NumberCulture::FromLocale(comma);
  EXPECT_EQ(fromComma.decimalSeparator, ',');
  EXPECT_EQ(fromComma.groupSeparator, '.');
  // The classic locale groups nothing, so it accepts no group separator.
  const NumberCulture classic = NumberCulture::FromLocale(std::locale::classic());
  EXPECT_EQ(classic.decimalSeparator, '.');
  EXPECT_EQ(classic.groupSeparator, '\0');

  const std::locale before = std::locale::global(comma);
  const NumberCulture followsGlobal = NumberCulture::Current();
  // The override differs from the comma locale, which is still global, so reading '.' back shows
  // that the override wins.
  NumberCulture::SetCurrent(NumberCulture{'.', '\0'});
  const NumberCulture overridden = NumberCulture::Current();
  // Both process-wide settings are put back before the checks, so later tests in this binary do
  // not inherit them.
  NumberCulture::SetCurrent(std::nullopt);
  std::locale::global(before);
  EXPECT_EQ(followsGlobal.decimalSeparator, ',');
  EXPECT_EQ(overridden.decimalSeparator, '.');
}

}  // namespace
}  // namespace aed
