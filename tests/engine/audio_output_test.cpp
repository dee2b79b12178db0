// Covers src/engine/audio.cpp, src/engine/engine.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "engine/engine.h"
#include "support/temp_dir.h"

namespace eng {
namespace {

// Writes the least significant byte first, as RIFF needs, whatever the host's byte order: 8000
// (0x1F40) goes out as 40 1F 00 00.
void Put32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& o, uint16_t v) {
  o.put(static_cast<char>(v & 0xff));
  o.put(static_cast<char>(v >> 8));
}

// 8 kHz mono 16-bit, with a chunk before "fmt " that must be skipped.
void WriteWav(const std::string& path, uint32_t dataBytes) {
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size counts what follows it: the "WAVE" tag, the LIST chunk with its 3 bytes and pad,
  // the format chunk, then the data header and samples.
  Put32(o, 4 + 8 + 3 + 1 + 8 + 16 + 8 + dataBytes);
  o.write("WAVE", 4);
  o.write("LIST", 4);
  // The stored size is 3 although 4 bytes follow: a reader that doesn't round up to an even size
  // lands on the pad byte and misses "fmt ".
  Put32(o, 3);
  o.write("abc", 3);
  o.put(0);  // pad byte of an odd chunk
  o.write("fmt ", 4);
  Put32(o, 16);
  Put16(o, 1);
  Put16(o, 1);
  Put32(o, 8000);
  // Bytes per second, 8000 samples of 2 bytes. The length is the data size over this, so 4000
  // bytes last 0.25 s.
  Put32(o, 16000);
  Put16(o, 2);
  Put16(o, 16);
  o.write("data", 4);
  Put32(o, dataBytes);
  for (uint32_t i = 0; i < dataBytes; ++i) o.put(0);
}

class AudioOutputTest : public ::testing::Test {
 protected:
  testsupport::TempDir tmp{"audio"};
  // Refers into tmp, so it has to be declared after it: members are initialised in declaration
  // order.
  const std::filesystem::path& dir = tmp.path();
};

TEST_F(AudioOutputTest, WavLengthFromHeader) {
  WriteWav(dir / "tick.wav", 4000);
  EXPECT_DOUBLE_EQ(*WavDurationSeconds(dir / "tick.wav"), 0.25);
  std::ofstream(dir / "text.wav") << "not a wave file at all";
  EXPECT_FALSE(WavDurationSeconds(dir / "text.wav"));
  EXPECT_FALSE(WavDurationSeconds(dir / "missing.wav"));
}

TEST_F(AudioOutputTest, ClipFolderGivesLengthsAndRefusesMissingClips) {
  WriteWav(dir / "tick.wav", 8000);
  NullAudio audio(dir.string());
  auto clip = audio.LoadClip("tick");
  ASSERT_TRUE(clip);
  EXPECT_DOUBLE_EQ(clip->length, 0.5);
  EXPECT_EQ(audio.LoadClip("tick"), clip);  // loaded once
  EXPECT_FALSE(audio.LoadClip("nothing"));
  // Without a folder no file is looked up, so an unknown name still gives a clip, with the default
  // length.
  NullAudio anything;
  EXPECT_DOUBLE_EQ(anything.LoadClip("whatever")->length, anything.defaultLength);
}

TEST_F(AudioOutputTest, PitchShortensAOneShot) {
  // The audio is never installed in this engine, yet the engine's ticks end its voice: the two
  // share one clock.
  Engine engine;
  NullAudio audio;
  audio.AddClip("c", 1.0);
  VoiceSettings s;
  s.clip = audio.LoadClip("c");
  // At double pitch the 1 s clip lasts 0.5 s: still playing at 0.45, over at 0.55.
  s.pitch = 2.0f;
  VoiceId v = audio.Play(s);
  engine.Tick(0.45);
  EXPECT_TRUE(audio.IsPlaying(v));
  engine.Tick(0.1);
  EXPECT_FALSE(audio.IsPlaying(v));
  EXPECT_TRUE(audio.WasPlayed("c"));
  EXPECT_EQ(audio.Play(VoiceSettings{}), 0u);  // no clip, no voice
}

TEST(AudioMixerTest, ExposesTheTwoGroupLevels) {
  AudioMixer mixer;
  int changes = 0;
  mixer.changed = [&] { ++changes; };
  AudioMixerGroup* sfx = mixer.FindGroup("SFX");
  ASSERT_TRUE(sfx);
  EXPECT_EQ(sfx->volumeParameter, "VolumeSFX");
  EXPECT_EQ(sfx->audioMixer, &mixer);
  ASSERT_TRUE(mixer.FindGroup("Music"));
  // Levels are in decibels: -20 gives a gain of 10^(-20/20) = 0.1, and the other group stays at 1.
  EXPECT_TRUE(mixer.SetFloat("VolumeSFX", -20.0f));
  EXPECT_NEAR(mixer.GroupGain(sfx), 0.1f, 1e-6);
  EXPECT_FLOAT_EQ(mixer.GroupGain(mixer.FindGroup("Music")), 1.0f);
  // An unknown parameter and a NaN are both refused without a callback, so the level stays at -20
  // and the count at 1.
  EXPECT_FALSE(mixer.SetFloat("Master", 0.0f));
  EXPECT_FALSE(mixer.SetFloat("VolumeSFX", NAN));
  EXPECT_EQ(mixer.GetFloat("VolumeSFX"), -20.0f);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace eng
