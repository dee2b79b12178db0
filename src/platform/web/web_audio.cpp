/*
 * Plays sounds in a web page through the Web Audio API. The C++ class finds files and hands out
 * ids, while the EM_JS functions keep the context, decoded clips, voices and group gains in one
 * object on Module. WebAudioOpen must run before the others, as they read that object. Decoding
 * and unlocking finish later, so a voice is recorded at once and its sound is started by whichever
 * event completes what it needs.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/files.h"
#include "engine/log.h"

// clang-format off
// The page's sound: one context, decoded clips by id, voices by id. Voices
// keep their own volume and group so that a change of the group's level
// reaches them; a voice's length tells when a one-shot is over even where no
// sound could be made.
EM_JS(void, WebAudioOpen, (), {
  if (Module.aed360Audio) return;
  var a = Module.aed360Audio = {ctx: null, clips: {}, voices: {}, groupGains: [1, 1, 1]};
  var Context = typeof AudioContext !== "undefined" ? AudioContext :
                (typeof webkitAudioContext !== "undefined" ? webkitAudioContext : null);
  try { if (Context) a.ctx = new Context(); } catch (e) { a.ctx = null; }
  a.now = function() { return typeof performance !== "undefined" ? performance.now() / 1000 : Date.now() / 1000; };
  a.running = function() { return a.ctx && a.ctx.state === "running"; };
  a.gainOf = function(v) { return Math.min(1, Math.max(0, v.volume * a.groupGains[v.group])); };
  a.begin = function(v) {
    var clip = a.clips[v.clip];
    // Calling this too early or twice does no harm: it returns unless the context runs, the clip
    // is decoded and the voice has no source yet. Play, a finished decode and the unlock can
    // therefore all call it.
    if (!a.running() || !clip || !clip.buffer || v.source || v.stopped) return;
    var source = a.ctx.createBufferSource();
    source.buffer = clip.buffer;
    source.loop = v.loop;
    source.playbackRate.value = v.pitch;
    var gain = a.ctx.createGain();
    gain.gain.value = a.gainOf(v);
    source.connect(gain);
    gain.connect(a.ctx.destination);
    // A one-shot removes itself when it ends; a loop's entry stays until it is stopped or the
    // output closes.
    source.onended = function() { if (!v.loop) delete a.voices[v.id]; };
    source.start();
    v.source = source;
    v.gain = gain;
  };
  a.unlock = function() {
    // Browsers hold a context suspended until the user acts, so each gesture tries to resume it
    // until it runs. Once resumed, only loops are begun here, so old one-shots do not all sound
    // together.
    if (!a.ctx || a.ctx.state === "running" || a.ctx.state === "closed") return;
    a.ctx.resume().then(function() {
      for (var id in a.voices) { var v = a.voices[id]; if (v.loop) a.begin(v); }
    }, function() {});
  };
  if (typeof addEventListener === "function") {
    // Capturing lets the unlock see a gesture even if a handler further down stops it from
    // bubbling.
    ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function(name) {
      addEventListener(name, a.unlock, {capture: true, passive: true});
    });
  }
});

// Only the voices go; the context and decoded clips stay on the page, and a later WebAudioOpen
// finds them and returns early.
EM_JS(void, WebAudioClose, (), {
  var a = Module.aed360Audio;
  if (!a) return;
  for (var id in a.voices) { var v = a.voices[id]; if (v.source) try { v.source.stop(); } catch (e) {} }
  a.voices = {};
});

// slice copies the bytes out of the program's heap, because decodeAudioData takes over the buffer
// it is given and finishes after this call has returned.
EM_JS(void, WebAudioLoadClip, (int id, const char* data, int size), {
  var a = Module.aed360Audio;
  var clip = a.clips[id] = {buffer: null, failed: false};
  if (!a.ctx) return;
  var bytes = HEAPU8.slice(data, data + size).buffer;
  var done = function(buffer) {
    clip.buffer = buffer;
    // Voices played while the clip was still decoding start now.
    for (var v in a.voices) if (a.voices[v].clip === id) a.begin(a.voices[v]);
  };
  var failed = function() { clip.failed = true; console.warn("aed360: a sound clip could not be decoded"); };
  try {
    // Both callbacks and the promise are handled, since older browsers return no promise and newer
    // ones would report an unhandled rejection.
    var p = a.ctx.decodeAudioData(bytes, done, failed);
    if (p && p.catch) p.catch(failed);
  } catch (e) {
    failed();
  }
});

// The end time comes from the clip's length and pitch, not from the sound itself: 3 seconds at
// pitch 1.5 end 2 seconds from now. A muted or locked page thus still sees one-shots finish.
EM_JS(void, WebAudioPlay, (double id, int clip, double seconds, float volume, float pitch, int loop, int group), {
  var a = Module.aed360Audio;
  var now = a.now();
  // Over one-shots go: their ended event never fires where no sound was made.
  for (var k in a.voices) { var old = a.voices[k]; if (!old.loop && now >= old.endAt) delete a.voices[k]; }
  var v = {id: id, clip: clip, volume: volume, pitch: pitch, loop: !!loop, group: group, stopped: false,
           endAt: now + seconds / (pitch > 0 ? pitch : 1), source: null, gain: null};
  a.voices[id] = v;
  // Before the first touch only a loop waits for the sound to start.
  if (a.running() || !v.loop) a.begin(v);
});

EM_JS(void, WebAudioStop, (double id), {
  var a = Module.aed360Audio;
  var v = a.voices[id];
  if (!v) return;
  v.stopped = true;
  if (v.source) try { v.source.stop(); } catch (e) {}
  delete a.voices[id];
});

// Returns -1 for a voice that is over or unknown, so that 0 can mean one playing silently.
EM_JS(double, WebAudioVoiceGain, (double id), {
  var a = Module.aed360Audio;
  var v = a.voices[id];
  if (!v || v.stopped || (!v.loop && a.now() >= v.endAt)) return -1;
  return a.gainOf(v);
});

// Index 0, the master output, keeps gain 1. Voices without a gain node yet pick up the new level
// when they begin.
EM_JS(void, WebAudioSetGroupGains, (float sfx, float music), {
  var a = Module.aed360Audio;
  a.groupGains = [1, sfx, music];
  for (var id in a.voices) { var v = a.voices[id]; if (v.gain) v.gain.gain.value = a.gainOf(v); }
});
// clang-format on

namespace plat::web {
namespace {

// The group's index in the page: 0 the master output, 1 "SFX", 2 "Music".
int GroupIndex(const eng::AudioMixerGroup* group) {
  // These numbers index groupGains in the page, so both orders must change together. A group of
  // any other name plays at the voice's own volume.
  if (!group) return 0;
  if (group->name == "SFX") return 1;
  if (group->name == "Music") return 2;
  return 0;
}

}  // namespace

class WebAudioOutput::Clip : public eng::AudioClip {
 public:
  Clip(std::string name, double length, int id) : eng::AudioClip(std::move(name), length), id(id) {}
  const int id;
};

WebAudioOutput::WebAudioOutput(std::string soundFolder) : folder_(std::move(soundFolder)) {
  WebAudioOpen();
  mixer().changed = [this] { ApplyGroupLevels(); };
  ApplyGroupLevels();
}

WebAudioOutput::~WebAudioOutput() {
  // The callback captures this, so it is removed before the object goes.
  mixer().changed = nullptr;
  WebAudioClose();
}

std::shared_ptr<const eng::AudioClip> WebAudioOutput::LoadClip(const std::string& name) {
  // A clip is loaded once per name and then shared; a failed load is not remembered and is tried
  // again at the next call.
  for (const auto& c : clips_)
    if (c->name == name) return c;
  const std::string path = eng::JoinPath(folder_, name + ".wav");
  if (!eng::FileExists(path)) return nullptr;
  // The duration is read first, so a file that is not a readable WAV never has its bytes loaded,
  // and either failure ends in the one warning.
  const std::optional<double> length = eng::WavDurationSeconds(path);
  const std::optional<std::string> bytes = length ? eng::ReadTextFile(path) : std::nullopt;
  if (!bytes) {
    eng::Log::Warn("Sound " + path + " could not be read as a PCM WAV file");
    return nullptr;
  }
  auto clip = std::make_shared<Clip>(name, *length, nextClipId_++);
  WebAudioLoadClip(clip->id, bytes->data(), static_cast<int>(bytes->size()));
  clips_.push_back(clip);
  return clip;
}

eng::VoiceId WebAudioOutput::Play(const eng::VoiceSettings& s) {
  // The cast gives null for a missing clip or one made by another kind of output, and Play then
  // answers 0, the id that Stop and VoiceGain treat as no voice.
  const auto* clip = dynamic_cast<const Clip*>(s.clip.get());
  if (!clip) return 0;
  const eng::VoiceId id = nextVoiceId_++;
  WebAudioPlay(static_cast<double>(id), clip->id, clip->length, s.volume, s.pitch, s.loop ? 1 : 0, GroupIndex(s.group));
  return id;
}

void WebAudioOutput::Stop(eng::VoiceId voice) {
  if (voice != 0) WebAudioStop(static_cast<double>(voice));
}

bool WebAudioOutput::IsPlaying(eng::VoiceId voice) const { return VoiceGain(voice) >= 0; }

float WebAudioOutput::VoiceGain(eng::VoiceId voice) const {
  return voice == 0 ? -1.0f : static_cast<float>(WebAudioVoiceGain(static_cast<double>(voice)));
}

// Runs at construction and on each mixer change, pushing both levels to the page, where they reach
// voices already sounding.
void WebAudioOutput::ApplyGroupLevels() {
  eng::AudioMixer& m = mixer();
  WebAudioSetGroupGains(m.GroupGain(m.FindGroup("SFX")), m.GroupGain(m.FindGroup("Music")));
}

}  // namespace plat::web
