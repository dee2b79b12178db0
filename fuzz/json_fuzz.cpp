// JSON from outside (a record store's answers, record files): whatever
// parses writes a text that parses to the same document.
#include "engine/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<eng::Json> doc = eng::ParseJson(fuzzsupport::Text(data, size), &error);
  if (!doc) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const std::string written = eng::WriteJson(*doc);
  FUZZ_CHECK(written.find('\n') == std::string::npos);
  std::optional<eng::Json> again = eng::ParseJson(written, &error);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(eng::WriteJson(*again) == written);
  return 0;
}
