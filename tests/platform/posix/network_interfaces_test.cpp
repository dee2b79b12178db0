// Covers src/platform/posix/network_interfaces.cpp.
#include "platform/posix/network_interfaces.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(NetworkInterfacesTest, ListsThisMachinesLoopbackAndALoopbackServerIsReachable) {
  auto all = plat::ListNetworkInterfaces();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const eng::NetworkInterface& n) { return n.loopback; }));
  // No server is started here, so the call has to answer true for this loopback URL without the
  // test opening port 43123 itself.
  EXPECT_TRUE(plat::ServerReachable("http://127.0.0.1:43123/"));
}

}  // namespace
