#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace plat::web {

// eng::AudioOutput on the browser's Web Audio. Clips are "<soundFolder>/
// <name>.wav" on emscripten's file system, decoded by the browser. Each voice
// has a gain of its own, its volume × its group's gain (at most 1, as on the
// desktop), set at play and again whenever the mixer's levels change. A
// browser that keeps sound off until the page is first touched starts it at
// that touch: a looping voice begun before then starts with it, a one-shot of
// before is not played late (it still counts as playing for its length).
class WebAudioOutput : public eng::AudioOutput {
 public:
  explicit WebAudioOutput(std::string soundFolder);
  ~WebAudioOutput() override;
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  std::shared_ptr<const eng::AudioClip> LoadClip(const std::string& name) override;
  eng::VoiceId Play(const eng::VoiceSettings& settings) override;
  void Stop(eng::VoiceId voice) override;
  bool IsPlaying(eng::VoiceId voice) const override;

  // The gain a playing voice has now (0..1); -1 when it is not playing.
  float VoiceGain(eng::VoiceId voice) const;

 private:
  class Clip;
  void ApplyGroupLevels();

  std::string folder_;
  std::vector<std::shared_ptr<Clip>> clips_;
  int nextClipId_ = 1;
  eng::VoiceId nextVoiceId_ = 1;
};

}  // namespace plat::web
