#pragma once
#include <memory>
#include <string>

#include "engine/audio.h"

namespace plat {

// Opens the sound device and returns the SDL_mixer output whose clips are
// "<soundFolder>/<name>.wav". Without a sound device (no driver, or the device
// does not open) it logs one warning and returns an eng::NullAudio for the
// same folder, so the run goes on recording what it would have played.
std::unique_ptr<eng::AudioOutput> MakeSdlAudioOutput(const std::string& soundFolder);

}  // namespace plat
