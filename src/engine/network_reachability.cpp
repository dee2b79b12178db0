/*
 * Decides whether a server can be reached at all, from its URL and a list of interfaces, without
 * sending anything. The host is cut out of the URL and tested for loopback first, and the
 * interfaces count only when that test fails.
 */
#include "engine/network_reachability.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string UrlHost(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // Brackets are handled before the port, because an IPv6 address contains colons itself.
  if (!authority.empty() && authority.front() == '[') {
    size_t close = authority.find(']');
    return close == std::string::npos ? std::string() : Lower(authority.substr(1, close - 1));
  }
  if (size_t colon = authority.find(':'); colon != std::string::npos) authority.resize(colon);
  return Lower(authority);
}

bool IsLoopbackHost(const std::string& host) {
  std::string h = Lower(host);
  if (!h.empty() && h.back() == '.') h.pop_back();
  // ".localhost" is 10 characters long, so the size test demands a name in front of it.
  if (h == "localhost" || (h.size() > 10 && h.ends_with(".localhost"))) return true;
  in_addr a4{};
  // The address is in network byte order; after ntohl the top byte is the first number of the
  // dotted form.
  if (::inet_pton(AF_INET, h.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
  in6_addr a6{};
  if (::inet_pton(AF_INET6, h.c_str(), &a6) == 1) return IN6_IS_ADDR_LOOPBACK(&a6);
  return false;
}

bool NetworkReachable(const std::string& serverUrl, const std::vector<NetworkInterface>& interfaces) {
  if (IsLoopbackHost(UrlHost(serverUrl))) return true;
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetworkInterface& n) { return n.up && !n.loopback && n.hasAddress; });
}

}  // namespace eng
