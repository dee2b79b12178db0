/*
 * Turns the page's argument list into PageArguments in one pass, going on after a refusal where it
 * can, so that one bad argument does not discard the good ones.
 */
#include "app/web/page_arguments.h"

#include "app/config.h"

namespace aed::web {

namespace {

// The first refusal is the one said.
void Refuse(PageArguments& parsed, std::string why) {
  if (parsed.error.empty()) parsed.error = std::move(why);
}

}  // namespace

PageArguments ParsePageArguments(const std::vector<std::string>& args) {
  PageArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--stereo-view") {
      parsed.stereoView = true;
      continue;
    }
    if (args[i] != "--server") {
      Refuse(parsed, "unknown page argument " + args[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      Refuse(parsed, "--server needs a URL");
      break;
    }
    // Steps past the value whether or not it is accepted, so a refused URL is not reported again
    // as an unknown argument.
    const std::string& url = args[++i];
    if (std::string why = CheckServerUrl(url); !why.empty()) {
      Refuse(parsed, "the content server " + url + " " + why);
      continue;
    }
    parsed.serverUrl = url;
  }
  return parsed;
}

}  // namespace aed::web
