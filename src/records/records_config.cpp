#include "records/records_config.h"

#include <cstdlib>

namespace aed {

std::string CheckRecordsUrl(const std::string& url) {
  std::string rest;
  if (url.rfind("http://", 0) == 0) rest = url.substr(7);
  else if (url.rfind("https://", 0) == 0) rest = url.substr(8);
  else return "must start with http:// or https://";
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return "must name a host";
  if (authority.find('@') != std::string::npos)
    return "must not hold a user name or password (use \"username\" and \"password\")";
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return "must not contain spaces or control characters";
  return {};
}

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

RecordsConfig WithEnvironmentCredentials(RecordsConfig config) {
  if (const char* user = std::getenv("AED360_LRS_USERNAME")) config.username = user;
  if (const char* password = std::getenv("AED360_LRS_PASSWORD")) config.password = password;
  return config;
}

}  // namespace aed
