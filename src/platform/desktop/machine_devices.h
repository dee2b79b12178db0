#pragma once
#include <string>

#include "engine/device.h"
#include "platform/sdl/sdl_device.h"

namespace plat {

// The window's device: SDL's screen, sleep switch and gyroscope, and this
// machine's answers for reachability of the content server and for links.
class DesktopDevice final : public SdlDevice {
 public:
  explicit DesktopDevice(std::string serverUrl) : serverUrl_(std::move(serverUrl)) {}
  bool NetworkReachable() const override;
  bool OpenUrl(const std::string& url) override;

 private:
  std::string serverUrl_;
};

// The device of a run without a window: the headless device's answers (links
// are recorded, not opened), except that reachability of the content server
// is this machine's.
class HeadlessMachineDevice final : public eng::HeadlessDevice {
 public:
  explicit HeadlessMachineDevice(std::string serverUrl) : serverUrl_(std::move(serverUrl)) {}
  bool NetworkReachable() const override;

 private:
  std::string serverUrl_;
};

}  // namespace plat
