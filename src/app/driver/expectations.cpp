// The expectations of the headless driver: each reads the running system and
// tells what it found when it does not hold.
#include <charconv>
#include <cmath>
#include <system_error>

#include "app/driver/driver.h"
#include "audio/audio_manager.h"
#include "core/main_manager.h"
#include "device/vr_mode_controller.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scroll_view.h"
#include "engine/ui.h"
#include "engine/ui_focus.h"
#include "engine/video_player.h"
#include "flow/flow_types.h"
#include "flow/manager_flow_base.h"
#include "records/record_files.h"
#include "records/record_lines.h"
#include "records/statements.h"

namespace aed::driver {
namespace {

// Marks where a stored or shown text begins and ends, so that an empty text or trailing blanks can
// be seen in a failure message.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

bool Equal(const std::string& expected, const std::string& actual, std::string* found) {
  *found = actual;
  return actual == expected;
}

std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Succeeds only when the whole text is one number. from_chars stops at the first character it
// cannot use, so "12x" ends one short and is refused; an empty text or a value too large for T
// comes back with an error code.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The stored value compared as text of its own kind. The store does not say
// which kind a key holds, but only that kind ignores the default it is given.
// How many statements of the history have the verb.
bool RecordsHold(const std::string& dataDir, const Expectation& x, std::string* found) {
  const std::string verb = aed::VerbIri(x.subject);
  long long n = 0;
  std::string verbs;
  for (const eng::Json& s : ReadRecords(HistoryPath(dataDir))) {
    const eng::Json* id = s.Get({"verb", "id"});
    const std::string& name = id ? id->AsString() : std::string();
    n += name == verb;
    // An id without a slash makes rfind return npos, and npos + 1 wraps round to 0, so that id is
    // listed whole. An id ending in "/opened" is listed as "opened".
    verbs += (verbs.empty() ? "" : " ") + name.substr(name.rfind('/') + 1);
  }
  *found = std::to_string(n) + " (the history: " + (verbs.empty() ? "empty" : verbs) + ")";
  return n == x.number;
}

// The member at a dotted path of one statement of the history: a text as it
// is, anything else as compact JSON, "(absent)" when there is none.
bool RecordHolds(const std::string& dataDir, const Expectation& x, std::string* found) {
  const std::vector<eng::Json> history = ReadRecords(HistoryPath(dataDir));
  const long long count = (long long)history.size();
  // Turns the script's position into an index. With 5 statements, 1 gives 0, -1 gives 4 and -5
  // gives 0; 6 gives 5 and -6 gives -1, which the range check refuses. With an empty history no
  // position passes.
  const long long at = x.number > 0 ? x.number - 1 : count + x.number;
  if (at < 0 || at >= count) {
    *found = "a history of " + std::to_string(count) + " statements";
    return false;
  }
  // Points into the local vector, so history has to stay alive until the found text has been
  // written.
  const eng::Json* member = &history[size_t(at)];
  // Goes down one member for each dotted part. For "verb.id" start runs 0, 5, 8, and 8 is past the
  // size of 7, which ends the walk. A missing member makes the pointer null and ends it early.
  for (size_t start = 0; member && start <= x.subject.size();) {
    size_t dot = x.subject.find('.', start);
    if (dot == std::string::npos) dot = x.subject.size();
    member = member->Find(std::string_view(x.subject).substr(start, dot - start));
    start = dot + 1;
  }
  *found = !member ? "(absent)" : member->IsString() ? member->AsString() : eng::WriteJson(*member);
  // The comparison is between texts, so a script can also expect "(absent)" to require that the
  // member is missing.
  return *found == x.value;
}

bool PrefHolds(const eng::PreferencesStore& p, const std::string& key, const std::string& expected,
               std::string* found) {
  if (!p.HasKey(key)) {
    *found = "no value stored";
    return false;
  }
  // Two different defaults reveal the kind: a key of this kind returns its stored value both
  // times, while a key of another kind returns 0 and then 1. The same probe follows for floats,
  // and what passes neither is taken as text.
  if (p.GetInt(key, 0) == p.GetInt(key, 1)) {
    const int v = p.GetInt(key);
    *found = std::to_string(v) + " (int)";
    long long e = 0;
    return ParseWhole(expected, e) && e == v;
  }
  if (p.GetFloat(key, 0) == p.GetFloat(key, 1)) {
    const float v = p.GetFloat(key);
    *found = FloatText(v) + " (float)";
    // Read as a float rather than a double, so "0.1" rounds to the very value that a stored 0.1f
    // has and the exact comparison can hold.
    float e = 0;
    return ParseWhole(expected, e) && e == v;
  }
  const std::string v = p.GetString(key);
  *found = Quoted(v) + " (text)";
  return v == expected;
}

// The object's own label wins over one further down, so a path may name either the label itself or
// an object that contains it.
const eng::RichTextLabel* LabelOf(const eng::Object& o) {
  if (auto* l = o.GetComponent<eng::RichTextLabel>()) return l;
  return o.GetComponentInChildren<eng::RichTextLabel>(true);
}

// One search serves both kinds. The first entry that passes the level filter and contains the text
// settles it: true for Log, false for NoLog. Reaching the end gives the opposite answer, so an
// empty log satisfies NoLog.
bool LogHolds(const eng::LogCapture& log, const Expectation& x, std::string* found) {
  const bool wanted = x.kind == ExpectKind::Log;
  for (const eng::LogEntry& e : log.Entries()) {
    if (x.level && e.level != *x.level) continue;
    if (e.text.find(x.subject) == std::string::npos) continue;
    *found = std::string(eng::LogLevelPrefix(e.level)) + e.text;
    return wanted;
  }
  *found = "no such line among " + std::to_string(log.Entries().size()) + " log lines";
  return !wanted;
}

const Sound* FindSound(const std::string& name, std::string* found) {
  AudioManager* audio = AudioManager::instance.get();
  if (!audio) {
    *found = "no audio manager in the scene";
    return nullptr;
  }
  // Dereferenced without a check because the script parser accepts only sound names that
  // ParseSoundNameT knows. An Expectation built any other way must keep to that rule.
  const SoundNameT id = *ParseSoundNameT(name);
  for (const Sound& s : audio->sounds)
    if (s.name == id) return &s;
  *found = "the audio manager has no sound " + name;
  return nullptr;
}

bool SoundHolds(const eng::Engine& engine, const Expectation& x, std::string* found) {
  const Sound* s = FindSound(x.subject, found);
  if (!s) return false;
  if (x.kind == ExpectKind::Played) {
    // Played asks about the past, which the sound's source cannot tell once it has stopped, so the
    // answer comes from the recording output. It is asked by clip name, which sounds sharing a
    // clip have in common.
    eng::NullAudio* recorder = eng::RecordingAudio(engine);
    if (!recorder) {
      *found = "the audio output does not record what played";
      return false;
    }
    const bool played = s->clip && recorder->WasPlayed(s->clip->name);
    *found = s->clip ? "never played" : "the sound has no clip";
    return played;
  }
  // A sound without a source counts as not playing, so Stopped holds for it.
  const bool playing = s->source && s->source->isPlaying();
  *found = playing ? "playing" : "not playing";
  return playing == (x.kind == ExpectKind::Playing);
}

bool ViewerHolds(const Expectation& x, std::string* found) {
  MainManager* main = MainManager::i.get();
  VrModeController* viewer = main ? main->GetComponent<VrModeController>() : nullptr;
  if (!viewer) {
    *found = "no viewer mode controller in the scene";
    return false;
  }
  *found = viewer->_isVrModeEnabled() ? "on" : "off";
  // The parser stores exactly "on" or "off" as the subject, so the word reported can also be the
  // word compared.
  return *found == x.subject;
}

bool VideoHolds(eng::Engine& engine, const Expectation& x, std::string* found) {
  eng::VideoPlayer360* player = eng::FindLiveVideoPlayer(engine);
  if (!player) {
    *found = "no video player in the scene";
    return false;
  }
  *found = player->isPlaying() ? "playing" : "paused";
  return *found == x.subject;
}

}  // namespace

bool Driver::FocusHolds(const Expectation& x, std::string* found) const {
  const eng::Object* focused = eng::UiFocus::Focused(engine_);
  *found = focused ? "focus on " + focused->Path() : "no focus";
  // An empty subject asks that nothing has the focus. It must be handled before Resolve, which
  // would look for an object.
  if (x.subject.empty()) return !focused;
  std::string why;
  const eng::Object* o = Resolve(x.subject, false, &why);
  // A path that leads nowhere is the more useful thing to report, so its reason replaces the focus
  // text set above.
  if (!o) *found = why;
  return o && o == focused;
}

// Within a hundredth: a script names the place as a reader would see it.
bool Driver::ScrollHolds(const Expectation& x, std::string* found) const {
  std::string why;
  const eng::Object* o = Resolve(x.subject, false, &why);
  const eng::ScrollView* view = o ? o->GetComponent<eng::ScrollView>() : nullptr;
  if (!view) {
    *found = o ? "no scroll view on \"" + x.subject + "\"" : why;
    return false;
  }
  *found = "at " + std::to_string(view->verticalNormalizedPosition);
  // The bound is exclusive: for a scripted 0.5, a view at 0.508 passes and one at 0.52 does not.
  return std::abs(view->verticalNormalizedPosition - x.position) < 0.01;
}

// Changes nothing in the engine, so it can be asked again after each frame. Each branch fills
// *found whether or not the expectation holds, and a missing object or manager counts as not
// holding rather than as an error of its own.
bool Driver::Check(const Expectation& x, std::string* found) const {
  switch (x.kind) {
    case ExpectKind::Page: {
      Manager_Flow_Base* flow = Manager_Flow_Base::i.get();
      if (!flow) {
        *found = "no flow manager in the scene";
        return false;
      }
      return Equal(x.subject, ToString(flow->currentPage()), found);
    }
    case ExpectKind::Scene: return Equal(x.subject, engine_.scenes().CurrentName(), found);
    case ExpectKind::Device: return Equal(x.subject, ToString(MainManager::CurrentDevice()), found);
    case ExpectKind::Active:
    case ExpectKind::Inactive: {
      std::string why;
      // Resolved with mustBeActive false, since an inactive object has to be found before it can
      // be reported as inactive. A path that finds nothing fails both Active and Inactive.
      eng::Object* o = Resolve(x.subject, false, &why);
      if (!o) {
        *found = why;
        return false;
      }
      *found = o->activeInHierarchy() ? "active" : "inactive";
      return o->activeInHierarchy() == (x.kind == ExpectKind::Active);
    }
    case ExpectKind::Text:
    case ExpectKind::TextContains: {
      std::string why;
      eng::Object* o = Resolve(x.subject, false, &why);
      if (!o) {
        *found = why;
        return false;
      }
      const eng::RichTextLabel* label = LabelOf(*o);
      if (!label) {
        *found = "no text label on \"" + x.subject + "\"";
        return false;
      }
      *found = Quoted(label->text);
      return x.kind == ExpectKind::Text ? label->text == x.value : label->text.find(x.value) != std::string::npos;
    }
    case ExpectKind::Log:
    case ExpectKind::NoLog: return LogHolds(log_, x, found);
    case ExpectKind::Pref: return PrefHolds(engine_.prefs(), x.subject, x.value, found);
    case ExpectKind::NoPref: {
      const bool stored = engine_.prefs().HasKey(x.subject);
      *found = stored ? "a stored value" : "no value";
      return !stored;
    }
    case ExpectKind::File:
    case ExpectKind::NoFile: {
      // The subject is joined below the storage folder, while the Records and Record cases are
      // given persistentDataPath itself.
      const std::string path =
          eng::JoinPath(eng::JoinPath(engine_.persistentDataPath, settings_.storageFolderName), x.subject);
      const bool exists = eng::FileExists(path);
      *found = (exists ? "a file at " : "no file at ") + path;
      return exists == (x.kind == ExpectKind::File);
    }
    case ExpectKind::Playing:
    case ExpectKind::Stopped:
    case ExpectKind::Played: return SoundHolds(engine_, x, found);
    case ExpectKind::Viewer: return ViewerHolds(x, found);
    case ExpectKind::Video: return VideoHolds(engine_, x, found);
    case ExpectKind::Records: return RecordsHold(engine_.persistentDataPath, x, found);
    case ExpectKind::Record: return RecordHolds(engine_.persistentDataPath, x, found);
    case ExpectKind::Focus: return FocusHolds(x, found);
    case ExpectKind::Scroll: return ScrollHolds(x, found);
  }
  *found = "an unknown expectation";
  return false;
}

}  // namespace aed::driver
