#include "platform/sdl_audio/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "platform/sdl_audio/sdl_clip.h"

namespace plat {

SdlAudioOutput::SdlAudioOutput(std::string soundFolder) : folder_(std::move(soundFolder)) {
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &channels_);
  sixteenBit_ = format == AUDIO_S16SYS;
  slots_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
  mixer().changed = [this] { ApplyGroupLevels(); };
}

SdlAudioOutput::~SdlAudioOutput() {
  mixer().changed = nullptr;
  Mix_HaltChannel(-1);
  // Clips may outlive the output (sounds hold them): their chunks go now,
  // while the device they were made for is still open.
  for (const auto& clip : clips_) clip->Release();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const eng::AudioClip> SdlAudioOutput::LoadClip(const std::string& name) {
  for (const auto& c : clips_)
    if (c->name == name) return c;
  const std::string path = eng::JoinPath(folder_, name + ".wav");
  if (!eng::FileExists(path)) return nullptr;
  // The resampler reads 16-bit samples; the device is opened for them.
  if (!sixteenBit_) {
    eng::Log::Warn("Sound " + path + " not loaded: the device is not 16-bit");
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    eng::Log::Warn("Sound " + path + " could not be read: " + Mix_GetError());
    return nullptr;
  }
  clips_.push_back(std::make_shared<SdlClip>(name, chunk, rate_, channels_));
  return clips_.back();
}

eng::VoiceId SdlAudioOutput::Play(const eng::VoiceSettings& s) {
  const auto* clip = dynamic_cast<const SdlClip*>(s.clip.get());
  if (!clip) return 0;
  Mix_Chunk* chunk = clip->ChunkAt(s.pitch);
  if (!chunk) return 0;
  const int ch = FreeChannel();
  if (ch < 0) {
    eng::Log::Warn("Sound " + clip->name + " not played: every channel is busy");
    return 0;
  }
  // The level is set before the channel starts, so no buffer plays at the old one.
  slots_[ch] = {nextId_, s.volume, s.group};
  ApplyVolume(ch);
  if (Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) {
    eng::Log::Warn("Sound " + clip->name + " not played: " + Mix_GetError());
    slots_[ch] = {};
    return 0;
  }
  return nextId_++;
}

void SdlAudioOutput::Stop(eng::VoiceId voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  slots_[ch] = {};
}

bool SdlAudioOutput::IsPlaying(eng::VoiceId voice) const { return ChannelOf(voice) >= 0; }

int SdlAudioOutput::VoiceChannelVolume(eng::VoiceId voice) const {
  const int ch = ChannelOf(voice);
  return ch < 0 ? -1 : Mix_Volume(ch, -1);
}

double SdlAudioOutput::VoiceSeconds(eng::VoiceId voice) const {
  const int ch = ChannelOf(voice);
  const Mix_Chunk* chunk = ch < 0 ? nullptr : Mix_GetChunk(ch);
  if (!chunk || rate_ <= 0 || channels_ <= 0) return 0;
  return static_cast<double>(chunk->alen) / (static_cast<double>(rate_) * channels_ * sizeof(int16_t));
}

// A channel that plays nothing, growing the channel count when all are busy.
int SdlAudioOutput::FreeChannel() {
  const int n = static_cast<int>(slots_.size());
  for (int ch = 0; ch < n; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (n >= kMostChannels) return -1;
  slots_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(n * 2, kMostChannels))));
  return static_cast<int>(slots_.size()) > n ? n : -1;
}

// The channel of a voice that is still sounding; a finished or replaced voice has none.
int SdlAudioOutput::ChannelOf(eng::VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t ch = 0; ch < slots_.size(); ++ch)
    if (slots_[ch].voice == voice) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  return -1;
}

void SdlAudioOutput::ApplyVolume(int ch) {
  const Slot& s = slots_[ch];
  const float gain = std::clamp(s.volume * mixer().GroupGain(s.group), 0.0f, 1.0f);
  Mix_Volume(ch, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::ApplyGroupLevels() {
  for (size_t ch = 0; ch < slots_.size(); ++ch)
    if (slots_[ch].voice != 0 && Mix_Playing(static_cast<int>(ch))) ApplyVolume(static_cast<int>(ch));
}

}  // namespace plat
