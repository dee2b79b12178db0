/*
 * Keeps mixer levels in decibels and simulates sound output as a list of voices with computed end
 * times, so no sound device is touched. An AudioSource copies its fields into a VoiceSettings and
 * holds on to the returned VoiceId, with which it later asks the engine's audio slot to stop the
 * voice or tell whether it still plays. In NullAudio a voice ends once the engine's clock reaches
 * its end time, without callbacks or per-frame work. Clips found in a folder get their length from
 * the WAV header.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/engine.h"
#include "engine/files.h"

namespace eng {

// ---- mixer -----------------------------------------------------------------

AudioMixer::AudioMixer() {
  // Groups live behind unique_ptr, so the pointers FindGroup hands out stay valid when the vector
  // grows.
  for (const char* name : {"SFX", "Music"}) {
    auto g = std::make_unique<AudioMixerGroup>();
    g->name = name;
    g->volumeParameter = std::string("Volume") + name;
    g->audioMixer = this;
    parameters_.push_back({g->volumeParameter, 0.0f});
    groups_.push_back(std::move(g));
  }
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) {
  for (auto& g : groups_)
    if (g->name == name) return g.get();
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  // A NaN stored here would come out of GroupGain as a NaN gain.
  if (!std::isfinite(decibels)) return false;
  for (Parameter& p : parameters_) {
    if (p.name != parameter) continue;
    p.value = decibels;
    if (changed) changed();
    return true;
  }
  return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  for (const Parameter& p : parameters_)
    if (p.name == parameter) return p.value;
  return std::nullopt;
}

float AudioMixer::GroupGain(const AudioMixerGroup* group) const {
  if (!group) return 1.0f;
  std::optional<float> db = GetFloat(group->volumeParameter);
  // The divisor 20 makes this an amplitude ratio: 0 dB gives 1, -20 dB gives 0.1.
  return db ? std::pow(10.0f, *db / 20.0f) : 1.0f;
}

// ---- recording back end ----------------------------------------------------

NullAudio::NullAudio(std::string clipFolder) : clipFolder_(std::move(clipFolder)) {}

void NullAudio::AddClip(const std::string& name, double length) {
  // Voices share ownership of the clip they started with, so replacing it leaves them intact. The
  // new clip goes last, where LoadClip picks it up.
  std::erase_if(clips_, [&](const auto& c) { return c->name == name; });
  clips_.push_back(std::make_shared<AudioClip>(name, length));
}

std::shared_ptr<const AudioClip> NullAudio::LoadClip(const std::string& name) {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  if (!clipFolder_.empty()) {
    std::optional<double> length = WavDurationSeconds(JoinPath(clipFolder_, name + ".wav"));
    if (!length) return nullptr;
    AddClip(name, *length);
  } else {
    AddClip(name, defaultLength);
  }
  return clips_.back();
}

double NullAudio::Now() { return Engine::HasCurrent() ? Engine::Current().time() : 0.0; }

VoiceId NullAudio::Play(const VoiceSettings& s) {
  if (!s.clip) return 0;
  const double now = Now();
  // Pitch scales speed: a 2 s clip at pitch 2 ends after 1 s. The sign is dropped, and the floor
  // keeps pitch 0 from dividing by zero.
  const double pitch = std::max(std::abs(static_cast<double>(s.pitch)), 1e-3);
  const double end = s.loop ? std::numeric_limits<double>::infinity() : now + s.clip->length / pitch;
  // Finished voices are forgotten so that a long run does not grow the list.
  std::erase_if(voices_, [&](const Voice& v) { return !Running(v); });
  voices_.push_back({nextId_, s.clip, now, end, false});
  played_.push_back({s.clip->name, s.group ? s.group->name : std::string(), s.volume, s.pitch, s.loop, now});
  return nextId_++;
}

void NullAudio::Stop(VoiceId voice) {
  // Only marks the voice; the next Play removes it from the list.
  for (Voice& v : voices_)
    if (v.id == voice) v.stopped = true;
}

bool NullAudio::Running(const Voice& v) const { return !v.stopped && Now() < v.end; }

bool NullAudio::IsPlaying(VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice) return Running(v);
  // Ids that Play has already pruned end up here and count as finished.
  return false;
}

bool NullAudio::WasPlayed(std::string_view clip) const {
  return std::any_of(played_.begin(), played_.end(), [&](const Played& p) { return p.clip == clip; });
}

bool NullAudio::IsClipPlaying(std::string_view clip) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.clip->name == clip && Running(v); });
}

// ---- WAV length --------------------------------------------------------------

namespace {

uint32_t LittleEndian32(const unsigned char* p) {
  // The top byte is made unsigned before shifting, since 0x80 << 24 does not fit an int. Bytes 44
  // AC 00 00 give 44100.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<double> WavDurationSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), 12)) return std::nullopt;
  if (std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
    return std::nullopt;
  uint32_t byteRate = 0;
  for (unsigned char chunk[8]; in.read(reinterpret_cast<char*>(chunk), 8);) {
    const std::string_view id(reinterpret_cast<char*>(chunk), 4);
    const uint32_t size = LittleEndian32(chunk + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      byteRate = LittleEndian32(fmt + 8);
      // Chunks are padded to an even size and the pad byte is not counted: an fmt chunk of 17
      // bytes has 1 + 1 left to skip.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      // The rate must be known by now, so a data chunk ahead of the fmt chunk is refused. 88200
      // bytes at 44100 bytes per second give 2 s.
      if (byteRate == 0) return std::nullopt;
      return static_cast<double>(size) / byteRate;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

NullAudio* RecordingAudio(const Engine& engine) { return dynamic_cast<NullAudio*>(&engine.audio()); }

// ---- sources -----------------------------------------------------------------

void AudioSource::Play() {
  // voice_ holds a single id; without this the earlier voice would play on with nothing left to
  // stop it.
  Stop();
  VoiceSettings s;
  s.clip = clip;
  s.volume = std::clamp(volume, 0.0f, 1.0f);
  s.pitch = pitch;
  s.loop = loop;
  s.group = outputAudioMixerGroup;
  voice_ = engine().audio().Play(s);
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  engine().audio().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && engine().audio().IsPlaying(voice_); }

}  // namespace eng
