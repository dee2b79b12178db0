#pragma once
#include <string>
#include <vector>

#include "engine/network_reachability.h"

namespace plat {

// The machine's interfaces (empty when they cannot be listed).
std::vector<eng::NetworkInterface> ListNetworkInterfaces();

// eng::NetworkReachable for the server over the machine's interfaces now: the
// one reachability answer of every device on this machine.
bool ServerReachable(const std::string& serverUrl);

}  // namespace plat
