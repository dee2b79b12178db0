/*
 * Plays the application's named sounds and keeps the volume of its two sound groups. Awake claims
 * the single instance and gives each sound its own audio source, which Play and Stop later find by
 * name. Group volumes go two ways at once, as decibels to the mixer and as the linear value to the
 * preferences, from which they are read back and applied again.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "base/not_implemented.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace aed {

eng::Ref<AudioManager> AudioManager::instance;

namespace {

// The position in this table is the enumerator's value, in both directions: 3 is RightAnswer. A
// new sound needs its name at the matching index.
constexpr const char* kSoundNames[] = {"TouchUiClick", "BackgroundMusic", "QuestionTimer", "RightAnswer",
                                       "WrongAnswer",  "FinalFeedback",   "OnVrButton",    "VrButtonClick"};

}  // namespace

std::string ToString(SoundTypeGroupT v) {
  switch (v) {
    case SoundTypeGroupT::VolumeSFX: return "VolumeSFX";
    case SoundTypeGroupT::VolumeMusic: return "VolumeMusic";
  }
  return std::to_string(static_cast<int32_t>(v));
}

std::string ToString(SoundNameT v) {
  const auto i = static_cast<int32_t>(v);
  if (i >= 0 && i < static_cast<int32_t>(std::size(kSoundNames))) return kSoundNames[i];
  return std::to_string(i);
}

std::optional<SoundNameT> ParseSoundNameT(std::string_view name) {
  for (size_t i = 0; i < std::size(kSoundNames); ++i)
    if (name == kSoundNames[i]) return static_cast<SoundNameT>(i);
  return std::nullopt;
}

void AudioManager::Awake() {
  if (instance && instance.get() != this) {
    // Returning here keeps the second manager from adding audio sources to an object that may go
    // on living without it.
    engine().Destroy(static_cast<eng::Component*>(this));
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(&object());
  for (Sound& s : sounds) {
    auto* source = object().AddComponent<eng::AudioSource>();
    source->clip = s.clip;
    source->loop = s.loop;
    if (MixerGroupByType* g = FindGroup(s.typeGroup)) source->outputAudioMixerGroup = g->mixerGroup;
    s.source = source;
  }
}

// With duplicate names the first entry wins. The pointer leads into the sounds vector, so it is
// valid only until that vector is resized.
Sound* AudioManager::FindSound(SoundNameT name) {
  auto it = std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; });
  if (it != sounds.end()) return &*it;
  eng::Log::Warn("Sound: " + ToString(name) + " not found!");
  return nullptr;
}

MixerGroupByType* AudioManager::FindGroup(SoundTypeGroupT type) {
  auto it = std::find_if(mixerGroup.begin(), mixerGroup.end(),
                         [&](const MixerGroupByType& g) { return g.typeGroup == type; });
  return it != mixerGroup.end() ? &*it : nullptr;
}

// The variance is the full relative width: base 0.75 with variance 0.1 gives about 0.7125 to
// 0.7875. A variance of 0 draws no random number, so it does not advance a seeded sequence.
float AudioManager::Vary(float base, float variance) {
  if (variance == 0) return base;
  std::uniform_real_distribution<float> spread(-variance / 2, variance / 2);
  return base * (1 + spread(random_));
}

void AudioManager::Play(SoundNameT name) {
  Sound* s = FindSound(name);
  // The source is empty until Awake has run, and a sound without one is skipped silently.
  if (!s || !s->source) return;
  s->source->volume = Vary(s->volume, s->volumeVariance);
  s->source->pitch = Vary(s->pitch, s->pitchVariance);
  s->source->Play();
}

void AudioManager::Stop(SoundNameT name) {
  Sound* s = FindSound(name);
  if (s && s->source) s->source->Stop();
}

void AudioManager::PlayAudioClip(SoundNameT sound) {
  if (AudioManager* m = instance.get()) m->Play(sound);
}

void AudioManager::StopAudioClip(SoundNameT sound) {
  if (AudioManager* m = instance.get()) m->Stop(sound);
}

void AudioManager::SetAudioGroupVolume(SoundTypeGroupT type, float volumeValue) {
  // Out-of-range or non-numeric input would put the mixer beyond +20 dB or
  // store a value the settings page cannot show.
  volumeValue = std::isfinite(volumeValue) ? std::clamp(volumeValue, 0.0f, 1.0f) : 0.0f;
  MixerGroupByType* g = FindGroup(type);
  if (g && g->mixerGroup && g->mixerGroup->audioMixer)
    g->mixerGroup->audioMixer->SetFloat(ToString(type), ToDecibel(volumeValue));
  else
    eng::Log::Warn("AudioManager: no mixer group for " + ToString(type));
  // The value is stored even when no mixer was found, so a later read still returns it.
  engine().prefs().SetFloat(PrefsKey(type), volumeValue);
}

float AudioManager::GetAudioGroupVolume(SoundTypeGroupT type) {
  float fallback;
  switch (type) {
    case SoundTypeGroupT::VolumeSFX: fallback = 0.7f; break;
    case SoundTypeGroupT::VolumeMusic: fallback = 0.8f; break;
    // A value outside the enumeration throws before the preferences are touched.
    default: throw NotImplementedError("GetAudioGroupVolume for group " + ToString(type));
  }
  const std::string key = PrefsKey(type);
  if (!engine().prefs().HasKey(key)) return fallback;
  float v = engine().prefs().GetFloat(key, fallback);
  // Reading also writes: the setter cleans the stored value, and the second read returns the
  // result, so a stored 1.5 is saved and returned as 1.
  SetAudioGroupVolume(type, v);
  return engine().prefs().GetFloat(key, fallback);
}

}  // namespace aed
