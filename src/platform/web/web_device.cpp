#include "platform/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <string_view>

#include "engine/http.h"
#include "engine/log.h"
#include "engine/url_for_log.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_sensors.h"
#include "platform/web/web_services_js.h"
#include "platform/web/web_storage_estimate.h"
#include "platform/web/web_wake_lock.h"

// clang-format off
// navigator.languages (or navigator.language), one tag a line.
EM_JS(int, WebPreferredLanguages, (), {
  var tags = [];
  if (typeof navigator !== "undefined") {
    if (navigator.languages && navigator.languages.length) tags = Array.prototype.slice.call(navigator.languages);
    else if (navigator.language) tags = [navigator.language];
  }
  var text = tags.map(String).join("\n");
  Module.aed360Scratch = text;
  return lengthBytesUTF8(text);
});

EM_JS(int, WebOnLine, (), {
  return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0;
});

// 0: the size of the viewport in device pixels, 1: its height; 2: device-pixel ratio.
EM_JS(double, WebViewport, (int what), {
  if (typeof window === "undefined") return 0;
  var ratio = window.devicePixelRatio || 1;
  if (what === 0) return Math.round(window.innerWidth * ratio);
  if (what === 1) return Math.round(window.innerHeight * ratio);
  return ratio;
});

EM_JS(int, WebOpenInNewTab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace plat::web {
namespace {

// A request that got no answer says the network is down for a while only:
// otherwise nothing would ever be asked again to learn that it is back.
constexpr double kSilenceCountsMs = 20000;

// The order in which the last answer and the last silence came, and when the silence came.
struct NetworkNotes {
  unsigned long long order = 0;
  unsigned long long lastAnswer = 0;
  unsigned long long lastSilence = 0;
  double silenceAtMs = 0;
};

NetworkNotes& Notes() {
  static NetworkNotes notes;
  return notes;
}

bool HasScheme(const std::string& url, std::string_view scheme) {
  return url.size() >= scheme.size() && eng::EqualIgnoringCase(std::string_view(url).substr(0, scheme.size()), scheme);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t end = std::min(text.find('\n', from), text.size());
    if (end > from) lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

}  // namespace

void NoteNetworkAnswer() { Notes().lastAnswer = ++Notes().order; }

void NoteNetworkSilence() {
  Notes().lastSilence = ++Notes().order;
  Notes().silenceAtMs = emscripten_get_now();
}

std::string PreferredLanguage(const std::vector<std::string>& tags, const std::vector<std::string>& known) {
  std::string first;
  for (const std::string& tag : tags) {
    // "it-IT" is "it_IT" to the locale rules; "C" and the like come back as "en".
    std::string locale = tag;
    std::replace(locale.begin(), locale.end(), '-', '_');
    if (locale.substr(0, locale.find('_')).size() < 2) continue;  // "*", "x-..." and empty tags
    const std::string code = eng::LanguageFromLocale(locale);
    if (std::find(known.begin(), known.end(), code) != known.end()) return code;
    if (first.empty()) first = code;
  }
  return first.empty() ? "en" : first;
}

WebDevice::WebDevice(std::vector<std::string> knownLanguages) : knownLanguages_(std::move(knownLanguages)) {
  hasGyroscope = false;
  OrientationSensor::Instance();  // listening from the start: the first event says it is there
}

void WebDevice::SetNeverSleep(bool on) {
  HeadlessDevice::SetNeverSleep(on);
  KeepScreenAwake(AwakeHolder::Device, on);
}

bool WebDevice::HasGyroscope() const { return hasGyroscope || OrientationSensor::Instance().Reporting(); }

eng::Attitude WebDevice::GyroscopeAttitude() const {
  if (!GyroscopeEnabled()) return eng::Attitude{};
  return OrientationSensor::Instance().Reporting() ? OrientationSensor::Instance().attitude() : attitude;
}

std::string WebDevice::SystemLanguage() const {
  if (systemLanguage) return *systemLanguage;
  return PreferredLanguage(Lines(TakeScratchText(WebPreferredLanguages()).value_or("")), knownLanguages_);
}

// The screen is the canvas's drawing buffer once the page's window has shaped
// it (its pixel ratio capped); before that, the viewport.
int WebDevice::ScreenWidth() const {
  const CanvasShape& canvas = CurrentCanvasShape();
  return canvas.pixelWidth > 0 ? canvas.pixelWidth : static_cast<int>(WebViewport(0));
}

int WebDevice::ScreenHeight() const {
  const CanvasShape& canvas = CurrentCanvasShape();
  return canvas.pixelHeight > 0 ? canvas.pixelHeight : static_cast<int>(WebViewport(1));
}

// CSS has 96 pixels to the inch.
float WebDevice::ScreenDpi() const {
  const CanvasShape& canvas = CurrentCanvasShape();
  return static_cast<float>(96.0 * (canvas.pixelWidth > 0 ? canvas.PixelRatio() : WebViewport(2)));
}

long long WebDevice::FreeMegabytes(const std::string&) const {
  if (freeMegabytes) return *freeMegabytes;
  const StorageEstimate estimate = CurrentStorageEstimate();
  switch (estimate.state) {
    case StorageEstimate::State::Known: return estimate.megabytes;
    case StorageEstimate::State::Pending: return 0;  // nothing is promised before the browser has said
    case StorageEstimate::State::Unavailable: break;
  }
  return -1;
}

bool WebDevice::NetworkReachable() const {
  if (!WebOnLine()) return false;
  const NetworkNotes& notes = Notes();
  if (notes.lastSilence == 0 || notes.lastAnswer > notes.lastSilence) return true;
  return emscripten_get_now() - notes.silenceAtMs > kSilenceCountsMs;
}

bool WebDevice::OpenUrl(const std::string& url) {
  // Only web links: a mail link would leave an empty tab behind.
  if (!eng::IsOpenableUrl(url) || !(HasScheme(url, "https://") || HasScheme(url, "http://"))) {
    eng::Log::Error("OpenUrl: refusing \"" + eng::UrlForLog(url) + "\" (only http and https links are opened)");
    return false;
  }
  if (!WebOpenInNewTab(url.c_str())) {
    eng::Log::Error("OpenUrl: the browser refused to open \"" + eng::UrlForLog(url) + "\"");
    return false;
  }
  openedUrls.push_back(url);
  return true;
}

}  // namespace plat::web
