#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace aed {

// The enumerator name is also the mixer parameter of the group and part of its
// stored key.
enum class SoundTypeGroupT : int32_t { VolumeSFX = 0, VolumeMusic = 1 };

enum class SoundNameT : int32_t {
  TouchUiClick = 0,
  BackgroundMusic = 1,
  QuestionTimer = 2,
  RightAnswer = 3,
  WrongAnswer = 4,
  FinalFeedback = 5,
  OnVrButton = 6,
  VrButtonClick = 7,
};

std::string ToString(SoundTypeGroupT v);
std::string ToString(SoundNameT v);
std::optional<SoundNameT> ParseSoundNameT(std::string_view name);

// One named sound of the application.
struct Sound {
  SoundNameT name = SoundNameT::TouchUiClick;
  SoundTypeGroupT typeGroup = SoundTypeGroupT::VolumeMusic;
  std::shared_ptr<const eng::AudioClip> clip;
  float volume = 0.75f;
  float volumeVariance = 0.1f;  // relative spread, half each side
  float pitch = 1.0f;
  float pitchVariance = 0.1f;
  bool loop = false;
  eng::Ref<eng::AudioSource> source;  // made when the manager is created
};

struct MixerGroupByType {
  SoundTypeGroupT typeGroup = SoundTypeGroupT::VolumeMusic;
  eng::AudioMixerGroup* mixerGroup = nullptr;
};

// Every sound of the run, in a music and an effects group with stored volumes.
// Lives on an object that survives scene loads; a second manager removes
// itself (only the component).
class AudioManager : public eng::Component {
 public:
  // The one live instance: a second removes its own component; sounds are
  // played by name from anywhere through the class-wide operations.
  static eng::Ref<AudioManager> instance;

  AudioManager() = default;
  AudioManager(std::vector<MixerGroupByType> groups, std::vector<Sound> soundList)
      : mixerGroup(std::move(groups)), sounds(std::move(soundList)) {}

  std::vector<MixerGroupByType> mixerGroup;
  std::vector<Sound> sounds;

  // On the live instance; nothing without one.
  static void PlayAudioClip(SoundNameT sound);
  static void StopAudioClip(SoundNameT sound);

  // The group's linear volume 0..1: the stored one (applied again), else the
  // default (0.7 effects, 0.8 music) without touching mixer or store.
  float GetAudioGroupVolume(SoundTypeGroupT type);
  // Applies the volume (clamped to 0..1) to the group's mixer level and stores it.
  void SetAudioGroupVolume(SoundTypeGroupT type, float volumeValue);

  // The mixer level of a linear volume: a straight line, 0 -> -80 dB, 1 -> +20 dB.
  static float ToDecibel(float volume) { return volume * 100.0f - 80.0f; }
  static std::string PrefsKey(SoundTypeGroupT type) { return "AudioSettings_" + ToString(type); }

  // Seeds the play variation (tests).
  void SeedVariation(uint32_t seed) { random_.seed(seed); }

  void Awake() override;

 private:
  Sound* FindSound(SoundNameT name);
  MixerGroupByType* FindGroup(SoundTypeGroupT type);
  float Vary(float base, float variance);
  void Play(SoundNameT name);
  void Stop(SoundNameT name);

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace aed
