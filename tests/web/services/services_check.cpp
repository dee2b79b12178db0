// Covers src/platform/web/web_prefs.h, web_device.h, web_http.h, web_audio.h,
// web_storage.h and web_services.h (with services_driver.js).
// A page that drives the browser's services one command at a time for
// services_driver.js: prefs, device, HTTP, storage and sound, each the real
// one, in a real browser.
#include <emscripten.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "platform/gl/stereo_layout.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_device.h"
#include "platform/web/web_http.h"
#include "platform/web/web_prefs.h"
#include "platform/web/web_sensors.h"
#include "platform/web/web_services.h"
#include "platform/web/web_storage.h"
#include "platform/web/web_viewer.h"
#include "support/allocation_count.h"

namespace {

using plat::web::WebPreferences;

// Runs the browser's real services on text commands and answers each with a JSON object. The page
// calls services_check, Run picks the command by its first word, and the state that lasts between
// commands lives in the single Checks object: the engine, the preferences, the viewer, and the
// requests, locks and voices under names the driver chooses. Time does not pass on its own:
// requests are polled and the engine ticks only when a command does so. Some commands need an
// earlier one, such as prefs-open before the other prefs commands and viewer-open before the other
// viewer commands.
struct Checks {
  // Declared first, so it exists before the engine is built and, as members are destroyed in
  // reverse order, outlives it.
  std::unique_ptr<eng::LogCapture> log = std::make_unique<eng::LogCapture>();
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<WebPreferences> prefs;
  std::map<std::string, std::shared_ptr<eng::HttpRequest>> requests;
  // A lock stays held for as long as its entry is here; erasing the entry lets go of it.
  std::map<std::string, std::unique_ptr<eng::HeldLock>> locks;
  std::map<std::string, eng::VoiceId> voices;
  plat::web::WebViewer* viewer = nullptr;  // the engine's, once opened
};

// Has no behaviour of its own: a routine needs a component to run on, and this is it.
class Host : public eng::Component {};

// The loader may finish without becoming active, so the subsystems start only after asking for the
// result.
eng::Routine EnterViewer(eng::XrSession& xr) {
  co_await xr.InitializeLoader();
  if (xr.HasActiveLoader()) xr.StartSubsystems();
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// Gives two directions instead of the four components, since q and -q are the same rotation and
// would differ as numbers. Forward and up together fix the rotation fully.
std::string QuatJson(eng::Quat q) {
  const eng::Vec3 f = q * eng::Vec3{0, 0, 1};
  const eng::Vec3 u = q * eng::Vec3{0, 1, 0};
  return "{\"forward\":[" + Number(f.x) + "," + Number(f.y) + "," + Number(f.z) + "],\"up\":[" + Number(u.x) + "," +
         Number(u.y) + "," + Number(u.z) + "]}";
}

// Needs an opened viewer. The screen is taken as 800 x 400 in both calls, and the centre of the
// close mark is included so that the driver knows where to press.
std::string ViewerJson(Checks& c) {
  plat::web::WebViewer& v = *c.viewer;
  const plat::StereoSettings& s = v.Follow(800, 400);
  const eng::Vec2 mark = plat::CloseMarkRect(800, 400).center();
  return std::string("{\"active\":") + (v.HasActiveLoader() ? "true" : "false") +
         ",\"on\":" + (s.on ? "true" : "false") + ",\"closeMark\":" + (s.closeMark ? "true" : "false") +
         ",\"closePressed\":" + (v.IsCloseButtonPressed() ? "true" : "false") + ",\"mark\":[" + Number(mark.x) + "," +
         Number(mark.y) + "],\"head\":" + QuatJson(v.HeadRotation()) + "}";
}

Checks& State() {
  // Built on the first call and kept after main returns, which the commands that come later rely
  // on.
  static Checks checks;
  return checks;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned matters for the test against 0x20: with a signed char the bytes of an é would be
  // negative and be escaped as control characters, where they should pass through as UTF-8.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Runs of spaces count as one separator, so a text in which spaces matter has to be taken from the
// command line itself, as Run does with rest.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// "a|b|c" -> {"a", "b", "c"}; "" -> {}.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  // Without this an empty text would give one empty part. Empty parts inside a text are kept:
  // "a||b" gives three.
  if (text.empty()) return parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(by, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

const char* StateName(eng::HttpState s) {
  switch (s) {
    case eng::HttpState::Running: return "running";
    case eng::HttpState::Succeeded: return "succeeded";
    case eng::HttpState::Failed: return "failed";
    case eng::HttpState::Aborted: return "aborted";
  }
  // Reached only by a value outside the enumeration. Leaving out a default case lets the compiler
  // warn when a new state is not named here.
  return "?";
}

const char* FailureName(eng::HttpFailure f) {
  switch (f) {
    case eng::HttpFailure::None: return "none";
    case eng::HttpFailure::Transfer: return "transfer";
    case eng::HttpFailure::Status: return "status";
    case eng::HttpFailure::BodyTooLarge: return "too-large";
    case eng::HttpFailure::BodySize: return "body-size";
    case eng::HttpFailure::NoSpace: return "no-space";
    case eng::HttpFailure::Storage: return "storage";
  }
  return "?";
}

std::string RequestJson(const eng::HttpRequest& r) {
  std::string headers = "{";
  for (const auto& [name, value] : r.Headers().All()) {
    // More than the opening brace means that an entry came before, so a comma is due.
    if (headers.size() > 1) headers += ",";
    headers += Quoted(name) + ":" + Quoted(value);
  }
  headers += "}";
  return "{\"state\":" + Quoted(StateName(r.State())) + ",\"failure\":" + Quoted(FailureName(r.Failure())) +
         ",\"code\":" + std::to_string(r.ResponseCode()) + ",\"error\":" + Quoted(r.Error()) +
         ",\"received\":" + std::to_string(r.BytesReceived()) + ",\"total\":" + std::to_string(r.BytesTotal()) +
         ",\"progress\":" + std::to_string(r.Progress()) +
         ",\"sinkFinished\":" + (r.SinkFinished() ? "true" : "false") + ",\"body\":" + Quoted(r.Body()) +
         ",\"headers\":" + headers + "}";
}

// "http-send ID METHOD URL [file=PATH] [timeout=S] [deadline=S] [max=N] [expected=N] [header=NAME:VALUE]..."
std::string Send(const std::vector<std::string>& w) {
  // The id, method and URL in words 1 to 3 are read without a check, so the command must have
  // them.
  Checks& c = State();
  // A word other than HEAD or POST is sent as a GET.
  const eng::HttpMethod method = w[2] == "HEAD"   ? eng::HttpMethod::Head
                                 : w[2] == "POST" ? eng::HttpMethod::Post
                                                  : eng::HttpMethod::Get;
  eng::HttpOptions o;
  for (size_t i = 4; i < w.size(); ++i) {
    // Splits at the first "=", so a value may contain more of them. A value cannot contain a
    // space, because the command was already split at spaces. A word without "=" is a name with an
    // empty value.
    const size_t eq = w[i].find('=');
    const std::string name = w[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
    if (name == "file") o.filePath = value;
    if (name == "timeout") o.timeoutSeconds = std::stod(value);
    if (name == "deadline") o.deadlineSeconds = std::stod(value);
    if (name == "max") o.maxBodyBytes = std::stoll(value);
    if (name == "expected") o.expectedBodyBytes = std::stoll(value);
    if (name == "body") o.body = value;
    if (name == "header") {
      const size_t colon = value.find(':');
      o.requestHeaders.Add(value.substr(0, colon), value.substr(colon + 1));
    }
  }
  // Sending again under the same id replaces the entry, and this page lets go of the earlier
  // request.
  c.requests[w[1]] = c.engine->http().Send(method, w[3], o);
  return "{}";
}

// Commands that have something to tell return from their own branch. Those that only act fall
// through the remaining tests to the "{}" at the end, which is also the answer to a word that
// matches none, so a misspelt command looks like a success.
std::string Run(const std::string& command) {
  Checks& c = State();
  const std::vector<std::string> w = Words(command);
  if (w.empty()) return "{\"error\":\"no command\"}";
  const std::string& verb = w[0];
  // A missing word reads as empty. That will not do for a number: std::stoi, std::stof and
  // std::stod cannot convert an empty text.
  auto arg = [&w](size_t i) { return i < w.size() ? w[i] : std::string(); };
  // The rest of the line after the first n words.
  auto rest = [&command](size_t n) {
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
      at = command.find_first_not_of(' ', at);
      at = command.find(' ', at);
      if (at == std::string::npos) return std::string();
    }
    return command.substr(at + 1);
  };

  if (verb == "log") {
    std::string lines = "[";
    for (const eng::LogEntry& e : c.log->Entries()) {
      if (lines.size() > 1) lines += ",";
      lines += Quoted(std::string(eng::LogLevelPrefix(e.level)) + e.text);
    }
    return "{\"log\":" + lines + "]}";
  }
  if (verb == "prefs-open") {
    // The new object is built before the old one is destroyed, so for a moment both exist.
    c.prefs = std::make_unique<WebPreferences>(arg(1));
    return "{}";
  }
  if (verb == "prefs-set-int") c.prefs->SetInt(arg(1), std::stoi(arg(2)));
  if (verb == "prefs-set-float") c.prefs->SetFloat(arg(1), std::stof(arg(2)));
  if (verb == "prefs-set-string") c.prefs->SetString(arg(1), rest(2));
  if (verb == "prefs-delete") c.prefs->DeleteKey(arg(1));
  if (verb == "prefs-get") {
    const std::string& k = arg(1);
    // The defaults -1 and "-" show what a missing key gives; "has" tells that apart from the same
    // value actually stored.
    return "{\"has\":" + std::string(c.prefs->HasKey(k) ? "true" : "false") +
           ",\"int\":" + std::to_string(c.prefs->GetInt(k, -1)) +
           ",\"float\":" + std::to_string(c.prefs->GetFloat(k, -1)) +
           ",\"string\":" + Quoted(c.prefs->GetString(k, "-")) + "}";
  }
  if (verb == "language") {
    // "language TAG|TAG KNOWN|KNOWN"
    return "{\"language\":" + Quoted(plat::web::PreferredLanguage(Split(arg(1), '|'), Split(arg(2), '|'))) + "}";
  }
  if (verb == "device") {
    eng::Device& d = c.engine->device();
    return "{\"language\":" + Quoted(d.SystemLanguage()) +
           ",\"reachable\":" + (d.NetworkReachable() ? "true" : "false") +
           ",\"free\":" + std::to_string(d.FreeMegabytes(plat::web::PersistentFolder())) +
           ",\"storageFree\":" + std::to_string(eng::CurrentStorage().FreeMegabytes("/persistent").value_or(-1)) +
           ",\"gyroscope\":" + (d.HasGyroscope() ? "true" : "false") + ",\"width\":" + std::to_string(d.ScreenWidth()) +
           "}";
  }
  if (verb == "open-url")
    return std::string("{\"opened\":") + (c.engine->device().OpenUrl(rest(1)) ? "true" : "false") + "}";
  if (verb == "http-send") return Send(w);
  if (verb == "http-poll") {
    // Moves the requests on before one is reported; without a poll the driver would keep reading
    // the same state.
    c.engine->http().Poll();
    const auto it = c.requests.find(arg(1));
    if (it == c.requests.end()) return "{\"error\":\"no such request\"}";
    return RequestJson(*it->second);
  }
  if (verb == "steady-allocations") {
    // What a frame asks of the services once the requests are under way.
    eng::Device& d = c.engine->device();
    // Repeats the calls of a running frame and nothing else, so that whatever is counted comes
    // from the services.
    auto frame = [&] {
      c.engine->http().Poll();
      (void)d.NetworkReachable();
      (void)d.FreeMegabytes(plat::web::PersistentFolder());
      for (const auto& [name, voice] : c.voices) (void)c.engine->audio().IsPlaying(voice);
    };
    // Five frames go uncounted, so that what is allocated once at the start does not spoil the
    // figure.
    for (int i = 0; i < 5; ++i) frame();
    const long long before = render_test::Allocations();
    for (int i = 0; i < 100; ++i) frame();
    // The counter is read before the strings of the answer are built, so those are not counted.
    return "{\"allocations\":" + std::to_string(render_test::Allocations() - before) + "}";
  }
  // The id must be one given to http-send and not yet released: the map would make a null entry
  // for another.
  if (verb == "http-abort") c.requests[arg(1)]->Abort();
  if (verb == "http-release") c.requests.erase(arg(1));
  if (verb == "http-active") return "{\"active\":" + std::to_string(c.engine->http().ActiveCount()) + "}";
  if (verb == "file-write") {
    std::string error;
    const bool ok = eng::WriteTextFileAtomic(arg(1), rest(2), &error);
    return "{\"ok\":" + std::string(ok ? "true" : "false") + ",\"error\":" + Quoted(error) + "}";
  }
  if (verb == "file-append") {
    std::string error;
    const bool ok = eng::AppendLineDurable(arg(1), rest(2), &error);
    return "{\"ok\":" + std::string(ok ? "true" : "false") + ",\"error\":" + Quoted(error) + "}";
  }
  if (verb == "file-read") {
    const std::optional<std::string> text = eng::ReadTextFile(arg(1));
    // null tells a file that gave no text from an empty one, which gives "".
    return text ? "{\"text\":" + Quoted(*text) + "}" : "{\"text\":null}";
  }
  if (verb == "file-delete")
    return std::string("{\"deleted\":") + (eng::CurrentStorage().DeleteFile(arg(1)) ? "true" : "false") + "}";
  if (verb == "playable") return "{\"location\":" + Quoted(eng::CurrentStorage().PlayableLocation(arg(1))) + "}";
  if (verb == "persist-state") {
    const plat::web::PersistState s = plat::web::CurrentPersistState();
    return "{\"pending\":" + std::to_string(s.pending) + ",\"error\":" + Quoted(s.lastError) +
           ",\"problem\":" + Quoted(plat::web::PersistentFolderProblem()) + "}";
  }
  if (verb == "claim") {
    eng::LockClaim claim = eng::CurrentStorage().ClaimFile(arg(1));
    // Noted before the move below, which leaves claim.lock null. The answer would otherwise deny a
    // lock that was just taken.
    const bool held = claim.lock != nullptr;
    if (held) c.locks[arg(1)] = std::move(claim.lock);
    return "{\"held\":" + std::string(held ? "true" : "false") +
           ",\"elsewhere\":" + (claim.heldElsewhere ? "true" : "false") + ",\"error\":" + Quoted(claim.error) + "}";
  }
  if (verb == "release") c.locks.erase(arg(1));
  if (verb == "sound-play") {
    // "sound-play VOICE CLIP GROUP LOOP VOLUME"
    eng::AudioOutput& out = c.engine->audio();
    eng::VoiceSettings s;
    // May come back null; the "clip" field of the answer says whether the sound was found.
    s.clip = out.LoadClip(arg(2));
    s.group = out.mixer().FindGroup(arg(3));
    s.loop = arg(4) == "loop";
    s.volume = std::stof(arg(5));
    const eng::VoiceId id = out.Play(s);
    c.voices[arg(1)] = id;
    return "{\"voice\":" + std::to_string(id) + ",\"clip\":" + (s.clip ? "true" : "false") + "}";
  }
  if (verb == "sound-level") {
    const bool set = c.engine->audio().mixer().SetFloat(arg(1), std::stof(arg(2)));
    return std::string("{\"set\":") + (set ? "true" : "false") + "}";
  }
  if (verb == "sound-voice") {
    // The gain is known only to the browser's own output, not to the general interface. With
    // another output the cast gives null and the answer is -2.
    auto* out = dynamic_cast<plat::web::WebAudioOutput*>(&c.engine->audio());
    const eng::VoiceId id = c.voices[arg(1)];
    return "{\"playing\":" + std::string(c.engine->audio().IsPlaying(id) ? "true" : "false") +
           ",\"gain\":" + std::to_string(out ? out->VoiceGain(id) : -2) + "}";
  }
  if (verb == "sound-stop") c.engine->audio().Stop(c.voices[arg(1)]);
  if (verb == "head") {
    // "head ALPHA BETA GAMMA SCREEN_ANGLE": where the head looks for those angles.
    const eng::Attitude a =
        plat::web::AttitudeOfOrientation(std::stod(arg(1)), std::stod(arg(2)), std::stod(arg(3)), std::stod(arg(4)));
    return "{\"head\":" + QuatJson(plat::HeadOfAttitude(a)) + "}";
  }
  if (verb == "sensor") {
    eng::Device& d = c.engine->device();
    // Only the word "enable" switches the sensor on; otherwise the command reads its state and
    // leaves it as it is.
    if (arg(1) == "enable") d.SetGyroscopeEnabled(true);
    const eng::Attitude a = d.GyroscopeAttitude();
    return std::string("{\"reporting\":") + (plat::web::OrientationSensor::Instance().Reporting() ? "true" : "false") +
           ",\"gyroscope\":" + (d.HasGyroscope() ? "true" : "false") +
           ",\"enabled\":" + (d.GyroscopeEnabled() ? "true" : "false") + ",\"attitude\":[" + Number(a.x) + "," +
           Number(a.y) + "," + Number(a.z) + "," + Number(a.w) + "]}";
  }
  if (verb == "never-sleep") c.engine->device().SetNeverSleep(arg(1) == "on");
  if (verb == "viewer-open") {
    // "viewer-open [WHY]": a viewer whose renderer cannot draw it when WHY is given.
    auto viewer = std::make_unique<plat::web::WebViewer>(plat::ViewerProfiles());
    // The engine takes ownership in Install, after which the local pointer is empty, so the
    // address is kept first.
    c.viewer = viewer.get();
    // Has to be known before the routine initialises the loader. Without WHY the text is empty.
    c.viewer->SetStereoUnavailable(rest(1));
    c.engine->Install(std::move(viewer));
    Host* host = c.engine->CreateObject("viewer host")->AddComponent<Host>();
    host->StartRoutine(EnterViewer(c.engine->xr()));
    // The routine waits for the loader and goes on only when the engine ticks, so two frames are
    // run before the state is reported.
    c.engine->Tick(0.02);
    c.engine->Tick(0.02);
    return ViewerJson(c);
  }
  if (verb == "viewer") return ViewerJson(c);
  if (verb == "viewer-press") {
    // Coordinates are those of the 800 x 400 screen that ViewerJson uses, so the "mark" it reports
    // can be passed back here to hit the close mark.
    const bool took = c.viewer->Press(std::stof(arg(1)), std::stof(arg(2)));
    return std::string("{\"took\":") + (took ? "true" : "false") + "}";
  }
  if (verb == "viewer-drag") c.viewer->Drag(std::stof(arg(1)), std::stof(arg(2)));
  if (verb == "viewer-release") c.viewer->Release();
  if (verb == "viewer-key") {
    const bool took = c.viewer->Key(arg(1).c_str());
    return std::string("{\"took\":") + (took ? "true" : "false") + "}";
  }
  if (verb == "viewer-frame") {
    // A whole frame in order: the viewer updates, the components run, and the viewer ends the
    // frame last, so that they can still see this frame's input.
    c.viewer->Update(0.02);
    c.engine->Tick(0.02);
    c.viewer->EndFrame();
  }
  if (verb == "viewer-recenter") c.viewer->Recenter();
  if (verb == "viewer-stop") c.viewer->StopSubsystems();
  return "{}";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* services_check(const char* command) {
  // Static, so the pointer stays valid after the return. The next call overwrites the text, so the
  // caller must copy it before sending another command.
  static std::string result;
  result = Run(command);
  return result.c_str();
}

}  // extern "C"

int main() {
  // Storage goes in first, so that it is in place when the engine and the services are set up.
  plat::web::InstallStorage();
  Checks& c = State();
  c.engine = std::make_unique<eng::Engine>();
  plat::web::WebServicesSetup setup;
  setup.soundFolder = "/sounds";
  plat::web::InstallServices(*c.engine, setup);
  // Set last: the driver can wait for this flag and then find the engine and its services in
  // place.
  EM_ASM({ Module.servicesReady = true; });
  return 0;
}
