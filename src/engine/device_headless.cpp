/*
 * Answers from HeadlessDevice's settable fields, and from the environment or the file system where
 * a field is unset.
 */
#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/url_for_log.h"

namespace eng {

void HeadlessDevice::SetBrightness(float v) {
  // std::clamp would let a NaN through, as comparisons with it are false.
  if (std::isnan(v)) return;
  brightness_ = std::clamp(v, 0.0f, 1.0f);
}

std::string HeadlessDevice::SystemLanguage() const {
  return systemLanguage ? *systemLanguage : LanguageFromEnvironment();
}

Attitude HeadlessDevice::GyroscopeAttitude() const { return GyroscopeEnabled() ? attitude : Attitude{}; }

long long HeadlessDevice::FreeMegabytes(const std::string& path) const {
  if (freeMegabytes) return *freeMegabytes;
  return eng::FreeMegabytes(path).value_or(-1);
}

bool HeadlessDevice::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("OpenUrl: refusing \"" + UrlForLog(url) + "\" (only http, https and mailto links are opened)");
    return false;
  }
  // Recorded even when openUrlSucceeds makes the call report failure.
  openedUrls.push_back(url);
  return openUrlSucceeds;
}

}  // namespace eng
