// Covers assets/sounds (the sound files, made by scripts/make-sounds).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/audio.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(AED360_ASSETS_DIR) / "Sounds";

// The samples of a 16-bit PCM mono file; nullopt for any other kind.
std::optional<std::vector<int16_t>> MonoSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened leaves this empty; the loop below is then never entered and the
  // answer is nullopt.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // WAV numbers are little-endian, so the bytes 34 12 (hex) give 0x1234. The cast to uint8_t
  // matters where char is signed: a byte of 0xFF would otherwise widen to -1 and set all the upper
  // bits.
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  bool pcmMono16 = false;
  // The chunks begin after the 12 bytes of the RIFF header. Each has an id and a size of 4 bytes
  // apiece, so at least 8 bytes must be left.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id(&bytes[at], 4);
    const uint32_t size = u32(at + 4);
    // The fields are the format tag (1 for PCM), the channel count and the bits per sample. The
    // flag has to be set before the data chunk is met, or its samples are not taken.
    if (id == "fmt ") pcmMono16 = u16(at + 8) == 1 && u16(at + 10) == 1 && u16(at + 22) == 16;
    if (id == "data" && pcmMono16 && at + 8 + size <= bytes.size()) {
      std::vector<int16_t> s(size / 2);
      for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(u16(at + 8 + 2 * i));
      return s;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

TEST(SoundFiles, EverySoundIsAValidWavOfASensibleLength) {
  struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
  } sounds[] = {
      {"touch_click", 0.01, 0.2},   {"vr_button_click", 0.01, 0.2},   {"vr_button_hover", 0.02, 0.3},
      {"question_timer", 1.0, 2.0}, {"right_answer", 0.2, 1.5},       {"wrong_answer", 0.2, 1.5},
      {"final_feedback", 0.3, 2.5}, {"background_music", 16.0, 24.0},
  };
  for (const Expected& e : sounds) {
    const auto seconds = eng::WavDurationSeconds((kSounds / (std::string(e.name) + ".wav")).string());
    ASSERT_TRUE(seconds) << e.name;
    EXPECT_GE(*seconds, e.minSeconds) << e.name;
    EXPECT_LE(*seconds, e.maxSeconds) << e.name;
  }
  uintmax_t total = 0;
  // Walking the folder also catches files that the table above does not list, and adds up what
  // they take on disk.
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();
    EXPECT_TRUE(eng::WavDurationSeconds(entry.path().string())) << entry.path();
    EXPECT_TRUE(MonoSamples(entry.path())) << entry.path() << " is not 16-bit PCM mono";
    total += entry.file_size();
  }
  // The limit is 2 MiB, or 2,097,152 bytes, for all the sounds together.
  EXPECT_LT(total, 2u << 20) << "the sounds ship with the application";
}

// A loop with a jump from its last sample to its first clicks at every pass.
TEST(SoundFiles, LoopsJoinWithoutAJump) {
  for (const char* name : {"background_music", "question_timer"}) {
    const auto s = MonoSamples(kSounds / (std::string(name) + ".wav"));
    ASSERT_TRUE(s && s->size() > 2) << name;
    int largestStep = 0;
    // The subtraction is done in int, so even a step from -32768 to 32767 does not overflow.
    for (size_t i = 1; i < s->size(); ++i) largestStep = std::max(largestStep, std::abs((*s)[i] - (*s)[i - 1]));
    // The join may be no larger than the largest step inside the sound itself. The fixed limit of
    // 2000, about 6 percent of full scale, still holds when the sound has large steps of its own.
    EXPECT_LE(std::abs(s->front() - s->back()), largestStep) << name;
    EXPECT_LT(std::abs(s->front() - s->back()), 2000) << name;
  }
}

}  // namespace
