// The configuration file: anything is a configuration or a one-line error,
// and an accepted one keeps its storage folder inside the data folder.
#include "app/config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<aed::AppConfig> config = aed::ParseAppConfig(fuzzsupport::Text(data, size), "fuzz.json", &error);
  if (!config) {
    FUZZ_CHECK(error.rfind("fuzz.json: ", 0) == 0);
    return 0;
  }
  const std::string& folder = config->storagePathFolderName;
  FUZZ_CHECK(!folder.empty() && folder.front() != '/' && folder.find('\0') == std::string::npos);
  for (size_t at = 0; at <= folder.size();) {
    const size_t end = std::min(folder.find('/', at), folder.size());
    FUZZ_CHECK(folder.compare(at, end - at, "..") != 0);
    at = end + 1;
  }
  FUZZ_CHECK(aed::CheckServerUrl(config->serverUrl).empty());
  return 0;
}
