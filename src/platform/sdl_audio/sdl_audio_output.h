#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace plat {

class SdlClip;

// eng::AudioOutput on SDL2_mixer. Each voice plays on a mixer channel of its
// own; its channel volume is the voice volume × its group's gain, set at play
// and again whenever the mixer's levels change. SDL_mixer cannot amplify, so
// a product above 1 plays at full volume. Needs the device opened (see
// MakeSdlAudioOutput) and closes it when destroyed. SDL_mixer's channels are
// process-wide: keep one output alive at a time.
class SdlAudioOutput : public eng::AudioOutput {
 public:
  // Clips are "<soundFolder>/<name>.wav".
  explicit SdlAudioOutput(std::string soundFolder);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  std::shared_ptr<const eng::AudioClip> LoadClip(const std::string& name) override;
  eng::VoiceId Play(const eng::VoiceSettings& settings) override;
  void Stop(eng::VoiceId voice) override;
  bool IsPlaying(eng::VoiceId voice) const override;

  // What a playing voice sounds like on its channel; -1 / 0 when it is not playing.
  int VoiceChannelVolume(eng::VoiceId voice) const;  // 0..128
  double VoiceSeconds(eng::VoiceId voice) const;     // one pass at its pitch

  static constexpr int kFirstChannels = 16;
  static constexpr int kMostChannels = 256;

 private:
  struct Slot {
    eng::VoiceId voice = 0;
    float volume = 0;
    const eng::AudioMixerGroup* group = nullptr;
  };

  int FreeChannel();
  int ChannelOf(eng::VoiceId voice) const;
  void ApplyVolume(int channel);
  void ApplyGroupLevels();

  std::string folder_;
  int rate_ = 0;
  int channels_ = 0;
  bool sixteenBit_ = false;
  std::vector<std::shared_ptr<SdlClip>> clips_;
  std::vector<Slot> slots_;  // one per mixer channel
  eng::VoiceId nextId_ = 1;
};

}  // namespace plat
