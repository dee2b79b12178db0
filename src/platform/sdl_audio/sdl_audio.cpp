#include "platform/sdl_audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "engine/log.h"
#include "platform/sdl_audio/alsa_messages.h"
#include "platform/sdl_audio/sdl_audio_output.h"

namespace plat {

namespace {

// 16-bit samples (the resampler reads them); rate and channel count are
// whatever the device prefers. 1024 frames keep a click within ~25 ms.
bool OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  QuietAlsaWithoutDevices();
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<eng::AudioOutput> MakeSdlAudioOutput(const std::string& soundFolder) {
  std::string error;
  if (OpenDevice(error)) return std::make_unique<SdlAudioOutput>(soundFolder);
  eng::Log::Warn("No sound device (" + error + "): sounds are recorded, not played");
  // The video player finds none either, and the sound server's client library
  // would say so on the terminal itself; a value the user set is kept.
  ::setenv("PIPEWIRE_DEBUG", "0", 0);
  return std::make_unique<eng::NullAudio>(soundFolder);
}

}  // namespace plat
