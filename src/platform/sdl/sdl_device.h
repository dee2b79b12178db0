#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/device.h"
#include "platform/sdl/gyroscope.h"
#include "platform/sdl/look_input.h"

namespace plat {

// What SDL knows of the machine behind the window: the screen is the
// window's drawable area (in pixels, so that touch movement and screen size
// agree on a high-density display), never-sleep is SDL's screensaver switch,
// the gyroscope SDL's sensor. The machine's own answers (reachability, opening
// a link) are the platform's: a derived device gives them. Before the window
// opens and after it closes the screen is 0 x 0 and there is no sensor.
class SdlDevice : public eng::Device {
 public:
  SdlDevice();
  ~SdlDevice() override;

  // The window once it is open (SDL's video and sensor parts started), null
  // before it closes.
  void AttachWindow(SDL_Window* window);
  // Once a frame, before the engine's.
  void Update(double dt);
  // The mouse and arrow keys stand for the gyroscope (`--gyro mouse`): the
  // device has one, window or not, whose attitude looks where the look does.
  // Whoever hands the look its events turns it.
  void UseLookAsGyroscope(std::shared_ptr<const LookInput> look) { look_ = std::move(look); }
  bool GyroscopeFromLook() const { return look_ != nullptr; }

  void SetNeverSleep(bool on) override;
  bool NeverSleep() const override { return neverSleep_; }
  // Kept and reported only: a desktop application does not change the
  // display's gamma.
  void SetBrightness(float v) override;
  float Brightness() const override { return brightness_; }
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int TargetFrameRate() const override { return targetFrameRate_; }
  std::string SystemLanguage() const override;
  bool HasGyroscope() const override { return look_ || (gyro_ && gyro_->Present()); }
  bool GyroscopeEnabled() const override { return gyroEnabled_ && HasGyroscope(); }
  void SetGyroscopeEnabled(bool on) override;
  eng::Attitude GyroscopeAttitude() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  float ScreenDpi() const override;
  eng::DeviceKind Kind() const override;
  long long FreeMegabytes(const std::string& path) const override;

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Gyroscope> gyro_;
  std::shared_ptr<const LookInput> look_;
  bool neverSleep_ = false;
  bool gyroEnabled_ = false;
  float brightness_ = 1;
  int targetFrameRate_ = -1;
};

// Phone when the diagonal is at most 6.5 inches or the sides' whole-number
// ratio is above 1; otherwise tablet.
eng::DeviceKind KindOfScreen(int width, int height, float dpi);

}  // namespace plat
