#pragma once
#include <string>
#include <vector>

namespace eng {

// What reachability needs to know of one network interface.
struct NetworkInterface {
  std::string name;
  bool up = false;  // administratively up and running
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 address or a routable IPv6 one
};

// The host part of "scheme://user@host:port/path", without brackets for IPv6
// literals and in lower case; empty when the URL has none.
std::string UrlHost(const std::string& url);
// "localhost" (and names under it), 127.0.0.0/8 and ::1. Never asks DNS.
bool IsLoopbackHost(const std::string& host);

// Reachable when some non-loopback interface is up with an address, or when
// the server itself is on loopback (a local content server needs no network).
// The platform lists the interfaces.
bool NetworkReachable(const std::string& serverUrl, const std::vector<NetworkInterface>& interfaces);

}  // namespace eng
