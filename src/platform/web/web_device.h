#pragma once
#include <string>
#include <vector>

#include "engine/device.h"

namespace plat::web {

// The first of the browser's preferred languages (BCP 47 tags such as
// "it-IT", most preferred first) that is one of `known`, as an ISO 639-1
// code; none known: the first tag's language; no usable tag: "en".
std::string PreferredLanguage(const std::vector<std::string>& tags, const std::vector<std::string>& known);

// What the browser can tell of the phone it runs on; the rest (brightness,
// frame rate) is kept and read back as the headless device does.
// The language comes from navigator.languages; the network is reachable
// while navigator.onLine holds, except for a short while after a request
// got no answer at all with none answered since (the HTTP client reports
// both); the
// free space is the storage estimate, an upper bound: 0 until the first
// estimate has arrived, -1 where the browser gives none (an insecure origin
// has none). Links open in a new tab, http and https only; a tab opened
// without "noopener" would let the link's page steer this one, and with it
// the browser does not say whether a pop-up blocker stopped it. The
// gyroscope is the orientation sensor (OrientationSensor): present once it
// reports, which may be after the system has asked for it.
class WebDevice : public eng::HeadlessDevice {
 public:
  explicit WebDevice(std::vector<std::string> knownLanguages);

  std::string SystemLanguage() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  float ScreenDpi() const override;
  long long FreeMegabytes(const std::string& path) const override;
  bool NetworkReachable() const override;
  bool OpenUrl(const std::string& url) override;
  // Never sleeping keeps the screen on (Screen Wake Lock) while the page shows.
  void SetNeverSleep(bool on) override;
  bool HasGyroscope() const override;
  bool GyroscopeEnabled() const override { return gyroscopeWanted_ && HasGyroscope(); }
  void SetGyroscopeEnabled(bool on) override { gyroscopeWanted_ = on; }
  eng::Attitude GyroscopeAttitude() const override;

 private:
  std::vector<std::string> knownLanguages_;
  bool gyroscopeWanted_ = false;  // kept: the sensor's first event may come later
};

// What requests learn of the network, for the device's reachability: an
// answer (any status) or none at all (refused, cut, offline). Aborted and
// timed-out requests tell nothing.
void NoteNetworkAnswer();
void NoteNetworkSilence();

}  // namespace plat::web
