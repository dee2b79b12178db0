// The stored date of the last version check: any text reads as a date or as
// nothing, and a date that reads is written back as text that reads to the
// same local time.
#include "base/date_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<std::time_t> t = aed::ParseLocalDateTime(std::string(fuzzsupport::Text(data, size)));
  if (!t) return 0;
  const std::string written = aed::FormatLocalDateTime(*t);
  const std::optional<std::time_t> again = aed::ParseLocalDateTime(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(aed::FormatLocalDateTime(*again) == written);
  return 0;
}
