#pragma once
#include <string>
#include <vector>

namespace tool {

// The IPv4 addresses of this machine's interfaces that are up, loopback
// left out: where another device on the network can reach a server
// listening on every address.
std::vector<std::string> HostAddresses();

}  // namespace tool
