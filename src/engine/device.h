#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class DeviceKind { Phone, Tablet };

// Device orientation as a unit quaternion in the device's right-handed frame
// (x right along the screen, y towards its top, z out of it): the identity
// lies flat, screen up.
struct Attitude {
  float x = 0, y = 0, z = 0, w = 1;
};
// Held up in front of the eyes, the screen facing them.
inline constexpr Attitude kUprightAttitude{0.70710678f, 0, 0, 0.70710678f};

// What the system asks of the machine it runs on: the engine's device slot.
// Main thread only; every answer is cheap enough to ask once a frame.
class Device {
 public:
  virtual ~Device() = default;
  virtual void SetNeverSleep(bool on) = 0;
  virtual bool NeverSleep() const = 0;
  virtual void SetBrightness(float v) = 0;  // 0..1
  virtual float Brightness() const = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual int TargetFrameRate() const = 0;
  virtual std::string SystemLanguage() const = 0;  // ISO 639-1, lower case: "it", "en", "de"...
  virtual bool HasGyroscope() const = 0;
  virtual bool GyroscopeEnabled() const = 0;
  virtual void SetGyroscopeEnabled(bool on) = 0;  // enabling works only when present
  virtual Attitude GyroscopeAttitude() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual float ScreenDpi() const = 0;
  virtual DeviceKind Kind() const = 0;
  virtual long long FreeMegabytes(const std::string& path) const = 0;  // -1 when unknown
  virtual bool NetworkReachable() const = 0;
  virtual bool OpenUrl(const std::string& url) = 0;
};

// A device without hardware: every answer is a public field that tests and the
// headless driver set; what the system sets is kept and read back.
class HeadlessDevice : public Device {
 public:
  std::optional<std::string> systemLanguage;  // unset: from the environment
  bool hasGyroscope = false;
  Attitude attitude = kUprightAttitude;  // reported while the gyroscope is enabled
  int screenWidth = 1080;
  int screenHeight = 1920;
  float screenDpi = 420.0f;
  DeviceKind kind = DeviceKind::Phone;
  std::optional<long long> freeMegabytes;  // unset: the real file system's answer
  bool networkReachable = true;
  bool openUrlSucceeds = true;
  std::vector<std::string> openedUrls;  // every URL accepted by OpenUrl, in order

  void SetNeverSleep(bool on) override { neverSleep_ = on; }
  bool NeverSleep() const override { return neverSleep_; }
  void SetBrightness(float v) override;
  float Brightness() const override { return brightness_; }
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  int TargetFrameRate() const override { return targetFrameRate_; }
  std::string SystemLanguage() const override;
  bool HasGyroscope() const override { return hasGyroscope; }
  bool GyroscopeEnabled() const override { return gyroscopeEnabled_ && hasGyroscope; }
  void SetGyroscopeEnabled(bool on) override { gyroscopeEnabled_ = on && hasGyroscope; }
  Attitude GyroscopeAttitude() const override;
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  float ScreenDpi() const override { return screenDpi; }
  DeviceKind Kind() const override { return kind; }
  long long FreeMegabytes(const std::string& path) const override;
  bool NetworkReachable() const override { return networkReachable; }
  // Records instead of opening; refuses what IsOpenableUrl refuses.
  bool OpenUrl(const std::string& url) override;

 private:
  bool neverSleep_ = false;
  float brightness_ = 1.0f;
  int targetFrameRate_ = -1;  // -1: the platform's own pace
  bool gyroscopeEnabled_ = false;
};

// "it_IT.UTF-8" -> "it", "de_DE@euro" -> "de"; "C", "POSIX", empty or anything
// that is not a language code -> "en".
std::string LanguageFromLocale(const std::string& locale);
// The first set of LC_ALL, LC_MESSAGES and LANG, through LanguageFromLocale.
std::string LanguageFromEnvironment();

// Only web and mail links are handed to the desktop: an opener given a file
// path or a scheme of its own may run programs. Every device's OpenUrl asks this first.
bool IsOpenableUrl(const std::string& url);

}  // namespace eng
