/*
 * Answers the engine's device questions from SDL's window, display and sensor state. Never-sleep
 * is remembered in a member, so it can be asked for before a window exists, and AttachWindow
 * applies it once there is one. The attitude comes from the look when one was given, otherwise
 * from the sensor opened with the window.
 */
#include "platform/sdl/sdl_device.h"

#include <algorithm>
#include <cmath>

#include "engine/files.h"

namespace plat {

eng::DeviceKind KindOfScreen(int width, int height, float dpi) {
  if (width <= 0 || height <= 0 || dpi <= 0) return eng::DeviceKind::Phone;
  double inches = std::hypot(width / double(dpi), height / double(dpi));
  // Whole-number division: 1920 x 1080 gives 1, so the diagonal decides, while 2560 x 1080 gives 2
  // and is a phone at any size.
  int ratio = std::max(width, height) / std::min(width, height);
  return inches <= 6.5 || ratio > 1 ? eng::DeviceKind::Phone : eng::DeviceKind::Tablet;
}

SdlDevice::SdlDevice() = default;

SdlDevice::~SdlDevice() { AttachWindow(nullptr); }

void SdlDevice::AttachWindow(SDL_Window* window) {
  if (window_ && !window) SDL_EnableScreenSaver();  // while SDL's video part still runs
  window_ = window;
  // A look has to be given before this call to keep the sensor from being opened.
  gyro_ = window && !look_ ? std::make_unique<Gyroscope>() : nullptr;
  // SDL turns the screensaver off with its first window: what was asked holds.
  if (window) SetNeverSleep(neverSleep_);
}

void SdlDevice::Update(double dt) {
  if (GyroscopeEnabled() && gyro_) gyro_->Update(dt);
}

void SdlDevice::SetNeverSleep(bool on) {
  neverSleep_ = on;
  if (!window_) return;
  on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void SdlDevice::SetBrightness(float v) {
  // clamp would let a NaN through, so it is dropped and the old value stays.
  if (!std::isnan(v)) brightness_ = std::clamp(v, 0.0f, 1.0f);
}

std::string SdlDevice::SystemLanguage() const { return eng::LanguageFromEnvironment(); }

void SdlDevice::SetGyroscopeEnabled(bool on) {
  // Only a change from off to on resets the sensor; enabling it again keeps its attitude.
  if (on && !gyroEnabled_ && gyro_) gyro_->Reset();
  gyroEnabled_ = on && HasGyroscope();
}

eng::Attitude SdlDevice::GyroscopeAttitude() const {
  if (!GyroscopeEnabled()) return eng::Attitude{};
  // Enabled without a look implies that gyro_ is set, by HasGyroscope.
  return look_ ? AttitudeOfHead(look_->Rotation()) : gyro_->attitude();
}

int SdlDevice::ScreenWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlDevice::ScreenHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

float SdlDevice::ScreenDpi() const {
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96;
  // SDL reports points per inch where the desktop scales; pixels are finer.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // 96 dpi with 800 points across 1600 pixels gives 192; a width of 0 skips the division.
  return ww > 0 ? ddpi * float(ScreenWidth()) / float(ww) : ddpi;
}

eng::DeviceKind SdlDevice::Kind() const {
  SDL_Rect bounds{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return eng::DeviceKind::Tablet;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 96;
  return KindOfScreen(bounds.w, bounds.h, ddpi);
}

long long SdlDevice::FreeMegabytes(const std::string& path) const { return eng::FreeMegabytes(path).value_or(-1); }

}  // namespace plat
