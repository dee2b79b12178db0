/*
 * Answers reachability for both devices by passing the stored server URL to ServerReachable, and
 * opens the window device's links through xdg-open.
 */
#include "platform/desktop/machine_devices.h"

#include "platform/posix/network_interfaces.h"
#include "platform/posix/xdg_open.h"

namespace plat {

bool DesktopDevice::NetworkReachable() const { return ServerReachable(serverUrl_); }

bool DesktopDevice::OpenUrl(const std::string& url) { return OpenUrlWithXdgOpen(url); }

bool HeadlessMachineDevice::NetworkReachable() const { return ServerReachable(serverUrl_); }

}  // namespace plat
