#include "app/web/page_arguments.h"

#include "app/config.h"

namespace aed::web {

PageArguments ParsePageArguments(const std::vector<std::string>& args) {
  PageArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--server") {
      parsed.error = "unknown page argument " + args[i];
      continue;
    }
    if (i + 1 >= args.size()) {
      parsed.error = "--server needs a URL";
      break;
    }
    const std::string& url = args[++i];
    if (std::string why = CheckServerUrl(url); !why.empty()) {
      parsed.error = "the content server " + url + " " + why;
      continue;
    }
    parsed.serverUrl = url;
  }
  return parsed;
}

}  // namespace aed::web
