// The MP4 header reader: any file gives a duration or a reason, and a
// duration is a finite, non-negative number of seconds.
#include <cmath>

#include "engine/mp4_duration.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzsupport::WriteScratch("clip.mp4", fuzzsupport::Text(data, size));
  const eng::Mp4Duration d = eng::ReadMp4Duration(path);
  if (d.ok)
    FUZZ_CHECK(std::isfinite(d.seconds) && d.seconds >= 0);
  else
    FUZZ_CHECK(!d.error.empty());
  return 0;
}
