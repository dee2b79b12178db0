#pragma once
#include <optional>
#include <string>

#include "engine/device.h"

namespace eng {

// Answers the command line decides, whatever device is installed.
struct DeviceOptions {
  std::optional<std::string> systemLanguage = {};
  std::optional<bool> gyroscope = {};  // present or not
  std::optional<long long> freeMegabytes = {};
  std::optional<bool> networkReachable = {};

  // Fields set in `later` replace these.
  void Merge(const DeviceOptions& later);
};

// A device that answers from the options where they are set and from the
// device beneath everywhere else. The device beneath is not owned and may be
// replaced; the engine keeps it.
class OptionedDevice : public Device {
 public:
  OptionedDevice(Device* beneath, DeviceOptions options) : beneath_(beneath), options_(std::move(options)) {}
  void SetBeneath(Device* beneath) { beneath_ = beneath; }
  DeviceOptions& options() { return options_; }

  void SetNeverSleep(bool on) override { beneath_->SetNeverSleep(on); }
  bool NeverSleep() const override { return beneath_->NeverSleep(); }
  void SetBrightness(float v) override { beneath_->SetBrightness(v); }
  float Brightness() const override { return beneath_->Brightness(); }
  void SetTargetFrameRate(int fps) override { beneath_->SetTargetFrameRate(fps); }
  int TargetFrameRate() const override { return beneath_->TargetFrameRate(); }
  std::string SystemLanguage() const override;
  bool HasGyroscope() const override { return options_.gyroscope.value_or(beneath_->HasGyroscope()); }
  bool GyroscopeEnabled() const override;
  void SetGyroscopeEnabled(bool on) override;
  Attitude GyroscopeAttitude() const override;
  int ScreenWidth() const override { return beneath_->ScreenWidth(); }
  int ScreenHeight() const override { return beneath_->ScreenHeight(); }
  float ScreenDpi() const override { return beneath_->ScreenDpi(); }
  DeviceKind Kind() const override { return beneath_->Kind(); }
  long long FreeMegabytes(const std::string& path) const override;
  bool NetworkReachable() const override;
  bool OpenUrl(const std::string& url) override { return beneath_->OpenUrl(url); }

 private:
  Device* beneath_;
  DeviceOptions options_;
  bool gyroscopeEnabled_ = false;  // when the options make a gyroscope present
};

}  // namespace eng
