#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace plat {

// A clip decoded into the device's format (16-bit, interleaved). SDL_mixer has
// no pitch control, so a pitch is played by resampling: the clip keeps one
// resampled copy per distinct pitch (rounded to 1/100) and reuses it; at most
// kMaxPitches copies are kept: a copy that no channel is playing makes room
// for a new one, and when every copy is playing the clip sounds at pitch 1.
class SdlClip : public eng::AudioClip {
 public:
  static constexpr size_t kMaxPitches = 16;
  // Pitches outside this range are clamped (and a non-finite one is 1).
  static constexpr float kMinPitch = 0.5f;
  static constexpr float kMaxPitch = 2.0f;

  // Takes the chunk (loaded for the open device of `channels` channels at `rate`).
  SdlClip(std::string name, Mix_Chunk* chunk, int rate, int channels);
  ~SdlClip() override;
  SdlClip(const SdlClip&) = delete;
  SdlClip& operator=(const SdlClip&) = delete;

  // The chunk that sounds the clip at this pitch; null once released or when
  // no copy can be made.
  Mix_Chunk* ChunkAt(float pitch) const;
  // Frees every chunk while the device is still open; the clip plays nothing after.
  void Release();

  static int PitchCents(float pitch);

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const;
  };
  using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
  struct Resampled {
    std::vector<int16_t> samples;
    ChunkPtr chunk;  // points into samples; declared after it, so freed first
  };

  Mix_Chunk* MakeResampled(int cents) const;
  bool MakeRoom() const;

  ChunkPtr original_;
  int channels_;
  mutable std::map<int, Resampled> byCents_;
};

}  // namespace plat
