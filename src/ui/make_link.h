#pragma once
#include <string>

namespace aed {

// `txt` with every web address (beginning with http://, https:// or www.,
// in any case) wrapped as <link=ADDRESS><color=COLOR>SHOWN</color></link>,
// where SHOWN is the address without "http://" and "https://".
std::string MakeLink(const std::string& txt, const std::string& color);

}  // namespace aed
