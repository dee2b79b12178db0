// Covers src/engine/network_reachability.cpp.
#include "engine/network_reachability.h"

#include <gtest/gtest.h>

namespace {

using eng::NetworkInterface;

// Checks how the engine decides whether a server can be reached: the host is cut out of the URL,
// loopback hosts are recognised from their text, and otherwise the list of interfaces decides. The
// tests pass in literal URLs and invented interfaces, so the results do not depend on the network
// of the machine running them.
TEST(UrlHostTest, TakesTheHostOutOfAUrl) {
  struct Case {
    const char* url;
    const char* host;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/content/", "127.0.0.1"},
      {"https://Content.Example.org/a/b", "content.example.org"},
      {"http://user:pw@host.lan:81", "host.lan"},
      {"http://[::1]:9000/", "::1"},
      {"http://localhost?x=1", "localhost"},
      {"example.org/path", "example.org"},
      {"http://[::1/broken", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::UrlHost(c.url), c.host) << c.url;
}

TEST(LoopbackHostTest, KnowsLoopbackWithoutAskingDns) {
  for (const char* h : {"localhost", "LOCALHOST", "localhost.", "content.localhost", "127.0.0.1", "127.8.9.10", "::1"})
    EXPECT_TRUE(eng::IsLoopbackHost(h)) << h;
  for (const char* h : {"", "example.org", "128.0.0.1", "10.0.0.1", "::2", "notlocalhost", "localhost.example.org"})
    EXPECT_FALSE(eng::IsLoopbackHost(h)) << h;
}

TEST(NetworkReachableTest, NeedsARealInterfaceUnlessTheServerIsLocal) {
  const NetworkInterface lo{"lo", true, true, true};
  const NetworkInterface wifiUp{"wlan0", true, false, true};
  const NetworkInterface wifiDown{"wlan0", false, false, true};
  const NetworkInterface cableNoAddress{"eth0", true, false, false};

  const std::string remote = "https://content.example.org/aed360/";
  EXPECT_TRUE(eng::NetworkReachable(remote, {lo, wifiUp}));
  EXPECT_FALSE(eng::NetworkReachable(remote, {lo}));
  // Each interface fails a different condition: lo is loopback, wifiDown is not up and
  // cableNoAddress has no address.
  EXPECT_FALSE(eng::NetworkReachable(remote, {lo, wifiDown, cableNoAddress}));
  EXPECT_FALSE(eng::NetworkReachable(remote, {}));

  EXPECT_TRUE(eng::NetworkReachable("http://127.0.0.1:43123/", {lo}));
  // A loopback host needs no interface at all, so even an empty list will do.
  EXPECT_TRUE(eng::NetworkReachable("http://localhost:8000/", {}));
}

}  // namespace
