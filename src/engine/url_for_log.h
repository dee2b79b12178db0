#pragma once
#include <string>

namespace eng {

// The address as a log line may show it: a user name or password before the
// host ("http://user:pw@host/") is replaced by "***", so no credentials reach
// a log. Every log line that prints an address passes it through here.
std::string UrlForLog(const std::string& url);

}  // namespace eng
