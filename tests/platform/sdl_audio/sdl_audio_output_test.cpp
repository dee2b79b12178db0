// Covers src/platform/sdl_audio/sdl_audio_output.cpp, src/platform/sdl_audio/sdl_audio.cpp,
// src/platform/sdl_audio/sdl_clip.cpp.
#include "platform/sdl_audio/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio.h"
#include "engine/log.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "platform/sdl_audio/sdl_clip.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace plat {
namespace {

const std::string kSounds = std::string(AED360_ASSETS_DIR) + "/Sounds";

// The dummy driver consumes sound in real time without a device.
class SdlAudioTest : public ::testing::Test {
 protected:
  // SDL chooses its audio driver from the environment when audio is initialised, so this has to be
  // set before a test calls Open.
  void SetUp() override { env.Set("SDL_AUDIODRIVER", "dummy"); }

  // The fixture keeps ownership through output_, so the returned reference is valid only until the
  // next Open or reset.
  SdlAudioOutput& Open(const std::string& folder = kSounds) {
    output_.reset();  // one device at a time
    output_ = MakeSdlAudioOutput(folder);
    // The factory can also return an output of another type when no device opens. The cast tells
    // the two apart, and throwing ends the test before a null pointer is used.
    auto* sdl = dynamic_cast<SdlAudioOutput*>(output_.get());
    if (!sdl) throw std::runtime_error("the dummy driver did not open");
    return *sdl;
  }

  // Goes through the same steps as a caller would: load the clip by name, fill in the settings,
  // play. A null group leaves the voice without a mixer group, and an id of 0 means that nothing
  // was started.
  eng::VoiceId Play(SdlAudioOutput& out, const std::string& clip, float volume = 1, float pitch = 1, bool loop = false,
                    const char* group = nullptr) {
    eng::VoiceSettings s;
    s.clip = out.LoadClip(clip);
    s.volume = volume;
    s.pitch = pitch;
    s.loop = loop;
    s.group = group ? out.mixer().FindGroup(group) : nullptr;
    return out.Play(s);
  }

  // Waits (real time, bounded) until the voice has stopped sounding.
  static bool EndsWithin(const SdlAudioOutput& out, eng::VoiceId v, double seconds) {
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (out.IsPlaying(v)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Declared before output_ so that it is destroyed after it: the output closes while the driver
  // setting is still in place.
  testsupport::ScopedEnv env;
  std::unique_ptr<eng::AudioOutput> output_;
};

TEST_F(SdlAudioTest, LoadsEveryClipOfTheFolderWithItsFileLength) {
  SdlAudioOutput& out = Open();
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".wav") continue;
    const auto clip = out.LoadClip(entry.path().stem().string());
    ASSERT_NE(clip, nullptr) << entry.path();
    // The length is checked against the one read from the WAV file itself, so a conversion to the
    // device's format must not change the duration by more than a millisecond.
    EXPECT_NEAR(clip->length, *eng::WavDurationSeconds(entry.path().string()), 1e-3) << entry.path();
    EXPECT_EQ(out.LoadClip(clip->name), clip) << "a clip is loaded once";
    ++loaded;
  }
  // Without a lower bound the test would pass on an empty folder, as the loop would check nothing.
  EXPECT_GE(loaded, 8);
}

TEST_F(SdlAudioTest, MissingOrForeignClipsPlayNothing) {
  SdlAudioOutput& out = Open();
  EXPECT_EQ(out.LoadClip("no_such_sound"), nullptr);
  eng::VoiceSettings s;
  EXPECT_EQ(out.Play(s), 0u);
  // The name matches a real sound, yet the clip object was not made by this output, so a matching
  // name alone must not be enough to play it.
  s.clip = std::make_shared<eng::AudioClip>("touch_click", 1.0);  // not one of this back end's
  EXPECT_EQ(out.Play(s), 0u);
  EXPECT_FALSE(out.IsPlaying(0));
  out.Stop(12345);  // unknown voice: nothing happens
}

TEST_F(SdlAudioTest, UnreadableFileIsNullWithAWarning) {
  testsupport::TempDir dir("sdl-audio");
  // The file exists and begins like a WAV file, so this takes the path of a failed read and not
  // that of a missing clip, and the reason has to reach the log.
  dir.Put("broken.wav", "RIFF....WAVEnot really");
  eng::LogCapture log;
  SdlAudioOutput& out = Open(dir.str());
  EXPECT_EQ(out.LoadClip("broken"), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "broken.wav could not be read"));
}

// The one voice stays playing while the group's level changes, so every expected value depends on
// the mixer reaching voices already started. Decibels become a gain of 10^(dB/20): at -20 that is
// 0.1, and 0.8 × 0.1 × 128 = 10.24 gives 10. At +20 the product would be 1024 and is held at 128.
TEST_F(SdlAudioTest, VoiceVolumeIsVolumeTimesGroupGainAndFollowsTheMixer) {
  SdlAudioOutput& out = Open();
  ASSERT_TRUE(out.mixer().SetFloat("VolumeSFX", -6.0206f));  // gain 0.5
  const eng::VoiceId v = Play(out, "background_music", 0.8f, 1, false, "SFX");
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(out.IsPlaying(v));
  EXPECT_EQ(out.VoiceChannelVolume(v), 51);  // 0.8 × 0.5 × 128

  struct Case {
    float decibels;
    int channelVolume;
  } cases[] = {{0, 102}, {-80, 0}, {20, 128} /* no amplification past full */, {-20, 10}};
  for (const Case& c : cases) {
    out.mixer().SetFloat("VolumeSFX", c.decibels);
    EXPECT_EQ(out.VoiceChannelVolume(v), c.channelVolume) << c.decibels << " dB";
  }
  out.mixer().SetFloat("VolumeMusic", -80);  // another group: untouched
  EXPECT_EQ(out.VoiceChannelVolume(v), 10);

  out.Stop(v);
  EXPECT_FALSE(out.IsPlaying(v));
  // A stopped voice has no channel any more, which is reported as -1 and so differs from a silent
  // voice at 0.
  EXPECT_EQ(out.VoiceChannelVolume(v), -1);
}

TEST_F(SdlAudioTest, OneShotEndsWhileALoopKeepsPlaying) {
  SdlAudioOutput& out = Open();
  const eng::VoiceId once = Play(out, "touch_click");
  const eng::VoiceId loop = Play(out, "touch_click", 1, 1, true);
  ASSERT_NE(once, 0u);
  ASSERT_NE(loop, 0u);
  EXPECT_TRUE(out.IsPlaying(once));
  EXPECT_TRUE(EndsWithin(out, once, 2.0));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several passes of the clip
  EXPECT_TRUE(out.IsPlaying(loop));
  out.Stop(loop);
  EXPECT_FALSE(out.IsPlaying(loop));
}

// A voice id has to stay distinct from the channel it plays on. If ids were bare channel numbers,
// a reused channel would make the first voice seem to play again, and stopping it would silence
// the second.
TEST_F(SdlAudioTest, AFinishedVoiceIsNotRevivedWhenItsChannelIsReused) {
  SdlAudioOutput& out = Open();
  const eng::VoiceId first = Play(out, "touch_click");
  ASSERT_TRUE(EndsWithin(out, first, 2.0));
  const eng::VoiceId second = Play(out, "background_music");
  EXPECT_TRUE(out.IsPlaying(second));
  EXPECT_FALSE(out.IsPlaying(first));
  out.Stop(first);  // must not stop the voice now on that channel
  EXPECT_TRUE(out.IsPlaying(second));
}

// VoiceSeconds gives the length of the resampled sound, so a pitch of 1.5 shortens it to two
// thirds. The cases also fix the limits: 1.504 counts as 1.5, 9 is held at 2, and a pitch that is
// not a number plays at the clip's own speed.
TEST_F(SdlAudioTest, PitchResamplesTheVoice) {
  SdlAudioOutput& out = Open();
  const double length = out.LoadClip("right_answer")->length;
  struct Case {
    float pitch;
    double expected;
  } cases[] = {{1.0f, length},
               {1.5f, length / 1.5},
               {1.504f, length / 1.5},
               {0.75f, length / 0.75},
               {9.0f, length / 2.0} /* clamped */,
               {NAN, length}};
  for (const Case& c : cases) {
    const eng::VoiceId v = Play(out, "right_answer", 1, c.pitch);
    ASSERT_NE(v, 0u) << c.pitch;
    EXPECT_NEAR(out.VoiceSeconds(v), c.expected, 1e-3) << c.pitch;
    out.Stop(v);
  }
}

TEST_F(SdlAudioTest, ManyVoicesAtManyPitchesAllPlay) {
  SdlAudioOutput& out = Open();
  const double length = out.LoadClip("question_timer")->length;
  std::vector<eng::VoiceId> voices;
  const int count = SdlAudioOutput::kFirstChannels + 8;  // more than the first channels
  // The voices loop so that none can finish while the others start. An ended voice would release
  // its pitch copy and let a later pitch in, which would upset the lengths expected below.
  for (int i = 0; i < count; ++i) voices.push_back(Play(out, "question_timer", 0.1f, 0.8f + 0.01f * i, true));
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(out.IsPlaying(voices[i])) << i;
    const double pitch = 0.8 + 0.01 * i;
    // Copies kept per clip are bounded: once all are playing, a new pitch sounds at 1.
    const double expected = i < static_cast<int>(SdlClip::kMaxPitches) ? length / pitch : length;
    EXPECT_NEAR(out.VoiceSeconds(voices[i]), expected, 1e-3) << i;
  }
  for (eng::VoiceId v : voices) out.Stop(v);
  // Nothing plays now, so a further pitch finds room again.
  const eng::VoiceId v = Play(out, "question_timer", 1, 1.9f);
  EXPECT_NEAR(out.VoiceSeconds(v), length / 1.9, 1e-3);
}

// The clip is held across the closing of its output. The second output must refuse it, since the
// sound data behind it went with the first one, and dropping the last reference must not free that
// data again.
TEST_F(SdlAudioTest, AClipOutlivingItsOutputPlaysNothingAfterwards) {
  std::shared_ptr<const eng::AudioClip> kept = Open().LoadClip("touch_click");
  // Playing at another pitch makes a resampled copy as well, so the output closes with both the
  // original and a copy to release.
  Play(dynamic_cast<SdlAudioOutput&>(*output_), "touch_click", 1, 1.2f);
  output_.reset();
  SdlAudioOutput& again = Open();
  eng::VoiceSettings s;
  s.clip = kept;
  EXPECT_EQ(again.Play(s), 0u);
  kept.reset();  // its chunks were freed with the first output, not now
}

// An unknown driver name makes opening fail. The factory still returns a usable output, one that
// records the sounds, so callers need no null check.
TEST(SdlAudioFactory, WithoutASoundDeviceLogsOneWarningAndRecords) {
  eng::LogCapture log;
  std::unique_ptr<eng::AudioOutput> out;
  {
    testsupport::ScopedEnv env;
    env.Set("SDL_AUDIODRIVER", "nonexistent");
    out = MakeSdlAudioOutput(kSounds);
  }

  // The cast gives null both for a missing output and for one of another type, so the assertion
  // below covers both.
  auto* recording = dynamic_cast<eng::NullAudio*>(out.get());
  ASSERT_NE(recording, nullptr);
  ASSERT_EQ(log.Entries().size(), 1u);
  const eng::LogEntry& e = log.Entries()[0];
  EXPECT_EQ(e.level, eng::LogLevel::Warn);
  EXPECT_TRUE(e.text.starts_with("No sound device (")) << e.text;
  EXPECT_TRUE(e.text.ends_with("): sounds are recorded, not played")) << e.text;
  // The comparison text is the same message with empty brackets, so a longer entry proves that
  // something stands between them.
  EXPECT_GT(e.text.size(), std::string("No sound device (): sounds are recorded, not played").size())
      << "the reason is given";
  // The same folder: clips still exist with their real lengths.
  const auto clip = recording->LoadClip("background_music");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, *eng::WavDurationSeconds(kSounds + "/background_music.wav"), 1e-6);
}

}  // namespace
}  // namespace plat
