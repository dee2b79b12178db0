/*
 * Lists the machine's IPv4 addresses as text by walking the linked list the system returns; a
 * failed query gives an empty result, the same as having none.
 */
#include "host_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace tool {

std::vector<std::string> HostAddresses() {
  std::vector<std::string> out;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return out;
  for (const ifaddrs* ifa = all; ifa; ifa = ifa->ifa_next) {
    if (!ifa->ifa_addr || ifa->ifa_addr->sa_family != AF_INET) continue;
    if (!(ifa->ifa_flags & IFF_UP) || (ifa->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* a4 = reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr);
    // Two interfaces can carry the same address, so only its first appearance is kept.
    if (::inet_ntop(AF_INET, &a4->sin_addr, text, sizeof text) && std::find(out.begin(), out.end(), text) == out.end())
      out.emplace_back(text);
  }
  ::freeifaddrs(all);
  return out;
}

}  // namespace tool
