/*
 * Finds or makes the SDL_mixer chunk that sounds a clip at a given pitch. ChunkAt turns the pitch
 * into whole hundredths, returns the original at 100, then looks in byCents_, and only then has
 * MakeResampled build a copy. When the map is full, MakeRoom asks the mixer's channels which copy
 * is idle.
 */
#include "platform/sdl_audio/sdl_clip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/sdl_audio/pcm_resample.h"

namespace plat {

namespace {

// alen counts bytes, so 176400 bytes at 44100 Hz stereo last 176400 / (44100 × 2 × 2) = 1 second.
double Seconds(const Mix_Chunk* chunk, int rate, int channels) {
  if (!chunk || rate <= 0 || channels <= 0) return 0;
  return static_cast<double>(chunk->alen) / (static_cast<double>(rate) * channels * sizeof(int16_t));
}

bool OnSomeChannel(const Mix_Chunk* chunk) {
  // Passing -1 asks for the channel count without changing it.
  const int n = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
  return false;
}

}  // namespace

void SdlClip::ChunkFree::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

SdlClip::SdlClip(std::string name, Mix_Chunk* chunk, int rate, int channels)
    : eng::AudioClip(std::move(name), Seconds(chunk, rate, channels)), original_(chunk), channels_(channels) {}

SdlClip::~SdlClip() = default;

void SdlClip::Release() {
  byCents_.clear();
  original_.reset();
}

int SdlClip::PitchCents(float pitch) {
  // Clamping would let a NaN through, and lround has no meaningful result for one.
  if (!std::isfinite(pitch)) pitch = 1;
  return static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
}

Mix_Chunk* SdlClip::ChunkAt(float pitch) const {
  if (!original_) return nullptr;
  const int cents = PitchCents(pitch);
  if (cents == 100) return original_.get();
  if (auto it = byCents_.find(cents); it != byCents_.end()) return it->second.chunk.get();
  return MakeResampled(cents);
}

// Drops the first copy that nothing is playing; false when all are in use.
bool SdlClip::MakeRoom() const {
  // The map is ordered by cents, so the lowest idle pitch goes first, not the oldest.
  for (auto it = byCents_.begin(); it != byCents_.end(); ++it) {
    if (!OnSomeChannel(it->second.chunk.get())) {
      byCents_.erase(it);
      return true;
    }
  }
  return false;
}

Mix_Chunk* SdlClip::MakeResampled(int cents) const {
  if (byCents_.size() >= kMaxPitches && !MakeRoom()) return original_.get();
  const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(original_->abuf),
                                         original_->alen / sizeof(int16_t));
  Resampled r;
  r.samples = ResamplePcm16(samples, channels_, cents / 100.0);
  if (r.samples.empty()) return nullptr;
  // Mix_QuickLoad_RAW does not copy the samples, so buffer and chunk must live in the same entry.
  r.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(r.samples.data()),
                                  static_cast<Uint32>(r.samples.size() * sizeof(int16_t))));
  if (!r.chunk) return nullptr;
  // Moving the vector keeps its buffer, so the chunk still points into it.
  return byCents_.emplace(cents, std::move(r)).first->second.chunk.get();
}

}  // namespace plat
