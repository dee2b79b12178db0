// The announced size and the size rules: a Content-Length header of any text
// gives a size that is not negative or none, and the megabytes, the room
// check and the size texts take any size and free space.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "content/content_length.h"
#include "content/conversion_util.h"
#include "content/free_space_rule.h"
#include "engine/http.h"
#include "fuzz_support.h"

namespace {

// A size query as the HTTP client hands it over: a header, nothing else.
class AnsweredRequest : public eng::HttpRequest {
 public:
  explicit AnsweredRequest(const std::string& length)
      : eng::HttpRequest(eng::HttpMethod::Head, "http://127.0.0.1/v.mp4", eng::HttpOptions(10)) {
    MutableHeaders().Add("Content-Length", length);
    SetResponseCode(200);
  }

 private:
  void StopTransfer() override {}
};

const aed::NumberCulture kCultures[] = {{'.', ','}, {',', '.'}, {'.', '\0'}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto margin = in.ConsumeIntegral<std::int32_t>();
  const auto free = in.ConsumeIntegral<std::int32_t>();
  const auto number = in.ConsumeIntegral<std::int32_t>();
  const auto culture = kCultures[in.ConsumeIntegralInRange<size_t>(0, std::size(kCultures) - 1)];
  const std::string header = in.ConsumeRemainingBytesAsString();

  const AnsweredRequest request(header);
  const auto bytes = aed::ContentLengthOf(request);
  if (bytes) {
    FUZZ_CHECK(*bytes >= 0);
    const double megabytes = aed::ConversionUtil::ConvertBytesToMegabytes(*bytes);
    FUZZ_CHECK(std::isfinite(megabytes) && megabytes >= 0);
    const bool fits = aed::HasRoomForDownload(static_cast<float>(megabytes), margin, free);
    if (fits) FUZZ_CHECK(static_cast<double>(free) > 0 || margin < 0);
    for (int unit = 0; unit <= static_cast<int>(aed::SizeUnits::YB); ++unit)
      FUZZ_CHECK(!aed::ConversionUtil::ToSize(*bytes, static_cast<aed::SizeUnits>(unit), culture).empty());
  }
  FUZZ_CHECK(!aed::HasRoomForDownload(NAN, margin, free));
  FUZZ_CHECK(!aed::HasRoomForDownload(-1.0f, margin, free));
  FUZZ_CHECK(!aed::ConversionUtil::Foo(number).empty());
  return 0;
}
