#pragma once
#include <string>
#include <vector>

namespace aed::web {

// What the page's loader hands the program: "--server URL", the content
// server (the page's origin + "/", or the page's ?server=URL), and
// "--stereo-view" (the page's ?stereo-view): the stereo view drawn on every
// page, as the desktop's option of that name does, to look at it.
struct PageArguments {
  std::string serverUrl;  // empty: the configuration's
  bool stereoView = false;
  std::string error;  // the first refusal, one line (the rest still holds)
};

// Arguments without the program name. A server URL that cannot be the
// content server's base (CheckServerUrl) is refused, with the reason.
PageArguments ParsePageArguments(const std::vector<std::string>& args);

}  // namespace aed::web
