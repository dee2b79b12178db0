// Covers src/content/conversion_util.cpp, src/content/content_length.cpp, src/content/free_space_rule.cpp.
#include "content/conversion_util.h"

#include <gtest/gtest.h>

#include <limits>

#include "content/content_length.h"
#include "content/free_space_rule.h"

namespace aed {
namespace {

// Passed explicitly, so the expected texts do not depend on the current culture.
const NumberCulture kDot{'.', '\0'};

TEST(ConvertBytesToMegabytes, SinglePrecision) {
  EXPECT_EQ(ConversionUtil::ConvertBytesToMegabytes(1048576), 1.0);
  EXPECT_EQ(ConversionUtil::ConvertBytesToMegabytes(524288), 0.5);
  EXPECT_EQ(ConversionUtil::ConvertBytesToMegabytes(0), 0.0);
  // 2^24 + 1 bytes is 2^24 in a float: exactly 16, not 16.00000095.
  EXPECT_EQ(ConversionUtil::ConvertBytesToMegabytes(16777217), 16.0);
  EXPECT_EQ(ConversionUtil::ConvertBytesToMegabytes(-1048576), -1.0);
}

// The whole text must be a number that fits: "12abc" does not yield 12, and 2^63, one past the
// largest value, gives no size instead of wrapping. Empty text is unknown, not zero.
TEST(ParseContentLength, SixtyFourBitsAndNeverNegative) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> bytes;
  } cases[] = {
      {"0", 0},
      {"233317", 233317},
      {"2147483647", 2147483647},
      {"2147483648", 2147483648LL},  // 2 GiB: a long 4K video
      {"5368709120", 5368709120LL},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"-1", std::nullopt},
      {"12abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseContentLength(c.text), c.bytes);
  }
  // The megabytes of a size past 2 GiB keep their single precision.
  EXPECT_EQ(static_cast<float>(ConversionUtil::ConvertBytesToMegabytes(3LL << 30)), 3072.0f);
}

TEST(HasRoomForDownload, StrictlyMoreThanSizePlusMargin) {
  EXPECT_TRUE(HasRoomForDownload(1000.0f, 50, 1051));
  EXPECT_FALSE(HasRoomForDownload(1000.0f, 50, 1050));
  EXPECT_FALSE(HasRoomForDownload(1000.5f, 50, 1050));
  // The need is 1050.5, so 1051 is enough; rounding the need up to 1051 would refuse it.
  EXPECT_TRUE(HasRoomForDownload(1000.5f, 50, 1051));
  EXPECT_FALSE(HasRoomForDownload(0.0f, 50, 0));
  // An unknown size is never taken to fit.
  EXPECT_FALSE(HasRoomForDownload(-1.0f, 50, 100000));
  // Comparisons with NaN are false, so the rule must be written so that false means no room.
  EXPECT_FALSE(HasRoomForDownload(std::numeric_limits<float>::quiet_NaN(), 50, 100000));
}

// Values are rounded, not cut: 1023 / 1024 = 0.999 gives "1.00". A small negative that rounds to
// zero loses its sign, so -1 byte is "0.00" KB.
TEST(ToSize, TwoDecimalsInTheCulture) {
  struct Case {
    std::int64_t value;
    SizeUnits unit;
    const char* text;
  } cases[] = {
      {1536, SizeUnits::KB, "1.50"},
      {0, SizeUnits::Byte, "0.00"},
      {7, SizeUnits::Byte, "7.00"},
      {3 * 1048576, SizeUnits::MB, "3.00"},
      {1029, SizeUnits::KB, "1.00"},  // 1.0048828125
      {1035, SizeUnits::KB, "1.01"},  // 1.0107421875
      {1023, SizeUnits::KB, "1.00"},  // 0.9990234375
      {-1536, SizeUnits::KB, "-1.50"},
      {-1, SizeUnits::KB, "0.00"},
      {std::numeric_limits<std::int64_t>::max(), SizeUnits::EB, "8.00"},
      {std::numeric_limits<std::int64_t>::max(), SizeUnits::YB, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ConversionUtil::ToSize(c.value, c.unit, kDot), c.text);
  }
  EXPECT_EQ(ConversionUtil::ToSize(1536, SizeUnits::KB, NumberCulture{',', '.'}), "1,50");
  NumberCulture::SetCurrent(NumberCulture{',', '.'});
  // Kept in a variable so that the shared culture is reset before the check and does not reach
  // other tests.
  const std::string withCurrent = ConversionUtil::ToSize(1536, SizeUnits::KB);
  NumberCulture::SetCurrent(std::nullopt);
  EXPECT_EQ(withCurrent, "1,50");
}

// Quotients are cut toward zero: 1048575 / 1024 = 1023.999 stays "1023 KB". The smallest int32 is
// exactly -2 GB, though its positive counterpart does not fit in 32 bits.
TEST(Foo, LargestUnitWithAWholeQuotient) {
  struct Case {
    std::int32_t number;
    const char* text;
  } cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1 KB"},
      {1048575, "1023 KB"},
      {1048576, "1 MB"},
      {1073741824, "1 GB"},
      {std::numeric_limits<std::int32_t>::max(), "1 GB"},
      {-1, "-1 B"},
      {-1023, "-1023 B"},
      {-1024, "-1 KB"},
      {std::numeric_limits<std::int32_t>::min(), "-2 GB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ConversionUtil::Foo(c.number), c.text);
  }
}

}  // namespace
}  // namespace aed
