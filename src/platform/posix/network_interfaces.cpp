/*
 * Folds the system's address entries into one record per interface name, read anew at each call,
 * and hands them with the server's URL to the engine's reachability rule.
 */
#include "platform/posix/network_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace plat {
namespace {

bool IsUsableAddress(const sockaddr* addr) {
  // getifaddrs leaves the address null for an entry that has none.
  if (!addr) return false;
  if (addr->sa_family == AF_INET) return true;
  if (addr->sa_family == AF_INET6) {
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(addr);
    // A link-local address alone reaches no server beyond the cable.
    return !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
  }
  return false;
}

void Merge(std::vector<eng::NetworkInterface>& list, const ifaddrs* ifa) {
  auto it =
      std::find_if(list.begin(), list.end(), [&](const eng::NetworkInterface& n) { return n.name == ifa->ifa_name; });
  if (it == list.end()) {
    list.push_back({ifa->ifa_name, false, false, false});
    it = list.end() - 1;
  }
  it->up = (ifa->ifa_flags & IFF_UP) && (ifa->ifa_flags & IFF_RUNNING);
  it->loopback = (ifa->ifa_flags & IFF_LOOPBACK) != 0;
  // One usable address is enough and later entries cannot take it back: an IPv4 entry followed by
  // a link-local IPv6 one for the same name still gives true.
  it->hasAddress = it->hasAddress || IsUsableAddress(ifa->ifa_addr);
}

}  // namespace

std::vector<eng::NetworkInterface> ListNetworkInterfaces() {
  std::vector<eng::NetworkInterface> list;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return list;
  for (const ifaddrs* ifa = all; ifa; ifa = ifa->ifa_next)
    if (ifa->ifa_name) Merge(list, ifa);
  ::freeifaddrs(all);
  return list;
}

bool ServerReachable(const std::string& serverUrl) { return eng::NetworkReachable(serverUrl, ListNetworkInterfaces()); }

}  // namespace plat
