// Bookmark and point-of-interest files, read in every number culture the
// device may have: a list that reads holds finite numbers in time order.
#include <cmath>

#include "content/video_data.h"
#include "fuzz_support.h"

namespace {

const aed::NumberCulture kCultures[] = {
    {'.', ','},   // invariant, English
    {',', '.'},   // Italian, German
    {',', ' '},   // French (a plain space here)
    {'.', '\''},  // Swiss
    {'.', '\0'},  // no grouping
    {',', '\0'},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzzsupport::Text(data, size);
  if (auto marks = aed::VideoData::CreateBookMarks(text)) {
    double last = -INFINITY;
    for (const aed::Bookmark& b : *marks.value) {
      FUZZ_CHECK(std::isfinite(b.TimePosition) && std::isfinite(b.TimeOffset));
      FUZZ_CHECK(b.TimePosition + b.TimeOffset >= last);
      last = b.TimePosition + b.TimeOffset;
    }
  } else {
    FUZZ_CHECK(!marks.error.empty());
  }
  for (const aed::NumberCulture& culture : kCultures) {
    auto pois = aed::VideoData::CreatePoisBook(text, culture);
    if (!pois) {
      FUZZ_CHECK(!pois.error.empty());
      continue;
    }
    float last = -INFINITY;
    for (const aed::PointOfInterest& p : *pois.value) {
      for (float v : {p.startingTime, p.endTime, p.x, p.y, p.z}) FUZZ_CHECK(std::isfinite(v));
      FUZZ_CHECK(p.startingTime >= last);
      last = p.startingTime;
    }
  }
  // Both files of a video at once, as the experience reads them.
  const size_t half = size / 2;
  (void)aed::VideoData::Create(std::string(text.substr(0, half)), std::string(text.substr(half)),
                               kCultures[size % std::size(kCultures)]);
  return 0;
}
