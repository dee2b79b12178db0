#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace eng {

// Sound data, loaded by name from the back end. Back ends derive to hold their
// samples; the length (seconds at pitch 1) tells when a one-shot has ended.
class AudioClip {
 public:
  AudioClip(std::string name, double length) : name(std::move(name)), length(length) {}
  virtual ~AudioClip() = default;
  const std::string name;
  const double length;
};

class AudioMixer;

// An output bus of a mixer; its level is the mixer parameter it is exposed as.
struct AudioMixerGroup {
  std::string name;
  std::string volumeParameter;
  AudioMixer* audioMixer = nullptr;
};

// Groups and exposed parameters in decibels. Every back end's mixer has the
// groups "SFX" and "Music" whose levels are exposed as "VolumeSFX" and
// "VolumeMusic" (0 dB at first).
class AudioMixer {
 public:
  AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Null when the mixer has no such group.
  AudioMixerGroup* FindGroup(std::string_view name);
  // False (and nothing changes) when the parameter is not exposed or the value
  // is not a finite number.
  bool SetFloat(std::string_view parameter, float decibels);
  std::optional<float> GetFloat(std::string_view parameter) const;
  // Linear gain of a group, 10^(dB/20); 1 for no group (the master output).
  float GroupGain(const AudioMixerGroup* group) const;

  // Back ends that apply levels to voices already playing listen here.
  std::function<void()> changed;

 private:
  struct Parameter {
    std::string name;
    float value;
  };
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

using VoiceId = uint64_t;  // 0: no voice

// What one voice plays.
struct VoiceSettings {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  const AudioMixerGroup* group = nullptr;
};

// The sound output of the run: clips, voices and the mixer; the engine's
// audio slot (install it before scenes load: sources and mixer groups point
// into it). Main thread only.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  AudioMixer& mixer() { return mixer_; }

  // Null when the back end has no clip of that name.
  virtual std::shared_ptr<const AudioClip> LoadClip(const std::string& name) = 0;
  // Starts a new voice; 0 when nothing could start (no clip).
  virtual VoiceId Play(const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;

 private:
  AudioMixer mixer_;
};

// Plays nothing and records everything: for tests, headless runs and machines
// without a sound device. Time is the current engine's virtual clock.
class NullAudio : public AudioOutput {
 public:
  struct Played {
    std::string clip;
    std::string group;  // empty for the master output
    float volume;
    float pitch;
    bool loop;
    double at;
  };

  // Clips come from AddClip, else from "<clipFolder>/<name>.wav" (its length read
  // from the file), else — with a folder of "" — as a clip of defaultLength, so a
  // machine without sound files still runs every sound.
  explicit NullAudio(std::string clipFolder = "");
  double defaultLength = 1.0;
  void AddClip(const std::string& name, double length);

  std::shared_ptr<const AudioClip> LoadClip(const std::string& name) override;
  VoiceId Play(const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;

  const std::vector<Played>& played() const { return played_; }
  bool WasPlayed(std::string_view clip) const;
  // Whether any voice of the clip is playing now.
  bool IsClipPlaying(std::string_view clip) const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    double start;
    double end;  // infinity while looping
    bool stopped;
  };
  bool Running(const Voice& v) const;
  static double Now();

  std::string clipFolder_;
  std::vector<std::shared_ptr<const AudioClip>> clips_;
  std::vector<Voice> voices_;
  std::vector<Played> played_;
  VoiceId nextId_ = 1;
};

// Seconds of sound in a PCM WAV file; nullopt when it is not one.
std::optional<double> WavDurationSeconds(const std::string& path);

class Engine;
// The engine's audio output when it is the recording one, else null.
NullAudio* RecordingAudio(const Engine& engine);

// A player on an object: clip, volume (0..1), pitch, looping and output group.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  // Starts the clip from its beginning (restarting it when playing).
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  VoiceId voice_ = 0;
};

}  // namespace eng
