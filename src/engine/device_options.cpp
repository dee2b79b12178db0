/*
 * Layers optional answers over another device: a set option wins, an unset one passes the question
 * down. The gyroscope needs a flag of its own, since the options can add a sensor that the device
 * beneath lacks.
 */
#include "engine/device_options.h"

namespace eng {

void DeviceOptions::Merge(const DeviceOptions& later) {
  // An unset field leaves the earlier answer alone, so a merge cannot return an option to unset.
  if (later.systemLanguage) systemLanguage = later.systemLanguage;
  if (later.gyroscope) gyroscope = later.gyroscope;
  if (later.freeMegabytes) freeMegabytes = later.freeMegabytes;
  if (later.networkReachable) networkReachable = later.networkReachable;
}

std::string OptionedDevice::SystemLanguage() const {
  return options_.systemLanguage ? *options_.systemLanguage : beneath_->SystemLanguage();
}

// A gyroscope the options remove is never enabled; one they add without a
// sensor beneath is enabled here and reports the resting attitude.
bool OptionedDevice::GyroscopeEnabled() const {
  if (!HasGyroscope()) return false;
  return beneath_->HasGyroscope() ? beneath_->GyroscopeEnabled() : gyroscopeEnabled_;
}

void OptionedDevice::SetGyroscopeEnabled(bool on) {
  // Turns a request for an absent gyroscope into false, which also switches off a real sensor
  // hidden by the options.
  on = on && HasGyroscope();
  gyroscopeEnabled_ = on;
  if (beneath_->HasGyroscope()) beneath_->SetGyroscopeEnabled(on);
}

Attitude OptionedDevice::GyroscopeAttitude() const {
  return GyroscopeEnabled() && beneath_->HasGyroscope() ? beneath_->GyroscopeAttitude() : Attitude{};
}

long long OptionedDevice::FreeMegabytes(const std::string& path) const {
  return options_.freeMegabytes ? *options_.freeMegabytes : beneath_->FreeMegabytes(path);
}

bool OptionedDevice::NetworkReachable() const {
  return options_.networkReachable ? *options_.networkReachable : beneath_->NetworkReachable();
}

}  // namespace eng
