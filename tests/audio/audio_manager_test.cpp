// Covers src/audio/audio_manager.cpp.
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include "base/not_implemented.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"

namespace aed {
namespace {

// Gives each test an engine with a silent output that knows two clips, a click of 0.5 s and music
// of 10 s. The tests create the manager themselves, because several of them need stored settings
// or other sounds in place first.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto out = std::make_unique<eng::NullAudio>();
    out->AddClip("click", 0.5);
    out->AddClip("music", 10.0);
    // The pointer has to be taken before the move, which leaves out empty. The engine owns the
    // output from then on, and audio only looks at it.
    audio = out.get();
    engine.Install(std::move(out));
  }

  // Pairs each volume type with the mixer group that its sounds are routed to; the manager gets
  // this table when it is created.
  std::vector<MixerGroupByType> Groups() {
    return {{SoundTypeGroupT::VolumeSFX, audio->mixer().FindGroup("SFX")},
            {SoundTypeGroupT::VolumeMusic, audio->mixer().FindGroup("Music")}};
  }
  // Volume and both variances keep the defaults of Sound, which some tests rely on and others
  // overwrite. The clip name must be one that SetUp added.
  Sound MakeSound(SoundNameT name, SoundTypeGroupT group, const char* clip, bool loop = false) {
    Sound s;
    s.name = name;
    s.typeGroup = group;
    s.clip = audio->LoadClip(clip);
    s.loop = loop;
    return s;
  }
  // Puts the manager on a new object of its own. The object name matters only where a second
  // manager has to be found again.
  AudioManager* Create(std::vector<Sound> sounds, const char* objectName = "AudioManager") {
    return engine.CreateObject(objectName)->AddComponent<AudioManager>(Groups(), std::move(sounds));
  }
  // The order is fixed: the tests reach the click as sounds[0] and the looping music as sounds[1].
  AudioManager* CreateDefault() {
    return Create({MakeSound(SoundNameT::TouchUiClick, SoundTypeGroupT::VolumeSFX, "click"),
                   MakeSound(SoundNameT::BackgroundMusic, SoundTypeGroupT::VolumeMusic, "music", true)});
  }
  std::optional<float> Db(const char* parameter) { return audio->mixer().GetFloat(parameter); }

  eng::Engine engine;
  eng::NullAudio* audio = nullptr;
};

// Reading a volume that was never set must have no side effect: no key appears in the preferences
// and the mixer stays at 0 dB.
TEST_F(AudioManagerTest, FreshInstallReportsDefaultsWithoutStoringOrApplying) {
  AudioManager* m = CreateDefault();
  EXPECT_FLOAT_EQ(m->GetAudioGroupVolume(SoundTypeGroupT::VolumeMusic), 0.8f);
  EXPECT_FLOAT_EQ(m->GetAudioGroupVolume(SoundTypeGroupT::VolumeSFX), 0.7f);
  EXPECT_FALSE(engine.prefs().HasKey("AudioSettings_VolumeMusic"));
  EXPECT_FALSE(engine.prefs().HasKey("AudioSettings_VolumeSFX"));
  EXPECT_EQ(Db("VolumeMusic"), 0.0f);
}

// The volume is what the caller asks for and stored is what the preferences must hold afterwards;
// the two differ only for values outside 0 to 1.
struct VolumeCase {
  SoundTypeGroupT group;
  float volume;
  float stored;
  float decibels;
};

class AudioVolumeTest : public AudioManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolumeTest, SetAppliesDecibelLineAndStores) {
  const VolumeCase c = GetParam();
  AudioManager* m = CreateDefault();
  m->SetAudioGroupVolume(c.group, c.volume);
  // The group's name serves twice, as the end of the preference key and as the mixer parameter:
  // VolumeMusic is stored under AudioSettings_VolumeMusic.
  const std::string key = "AudioSettings_" + ToString(c.group);
  // The fallback of -1 lies outside the range of a volume, so a key that was never written cannot
  // pass for a stored value.
  EXPECT_FLOAT_EQ(engine.prefs().GetFloat(key, -1), c.stored);
  ASSERT_TRUE(Db(ToString(c.group).c_str()));
  EXPECT_NEAR(*Db(ToString(c.group).c_str()), c.decibels, 1e-4);
  // The other group is left alone.
  const char* other = c.group == SoundTypeGroupT::VolumeSFX ? "VolumeMusic" : "VolumeSFX";
  EXPECT_EQ(Db(other), 0.0f);
}

// The decibels follow 100 times the volume minus 80: 0.5 gives 50 - 80 = -30, and 0.8 gives 0. A
// volume of 1.5 is held to 1 first and so gives 20, and -2 is held to 0 and gives -80.
INSTANTIATE_TEST_SUITE_P(Line, AudioVolumeTest,
                         ::testing::Values(VolumeCase{SoundTypeGroupT::VolumeMusic, 0.5f, 0.5f, -30.0f},
                                           VolumeCase{SoundTypeGroupT::VolumeSFX, 0.0f, 0.0f, -80.0f},
                                           VolumeCase{SoundTypeGroupT::VolumeSFX, 1.0f, 1.0f, 20.0f},
                                           VolumeCase{SoundTypeGroupT::VolumeMusic, 0.8f, 0.8f, 0.0f},
                                           // Out of range is held to the ends of the line.
                                           VolumeCase{SoundTypeGroupT::VolumeSFX, 1.5f, 1.0f, 20.0f},
                                           VolumeCase{SoundTypeGroupT::VolumeMusic, -2.0f, 0.0f, -80.0f}));

// With a stored value the getter does more than read: it also sets the mixer. Here 0.3 gives 30 -
// 80 = -50 dB, but only after the call.
TEST_F(AudioManagerTest, StoredVolumeIsAppliedWhenRead) {
  engine.prefs().SetFloat("AudioSettings_VolumeSFX", 0.3f);
  AudioManager* m = CreateDefault();
  EXPECT_EQ(Db("VolumeSFX"), 0.0f);  // creation applies nothing
  EXPECT_FLOAT_EQ(m->GetAudioGroupVolume(SoundTypeGroupT::VolumeSFX), 0.3f);
  EXPECT_NEAR(*Db("VolumeSFX"), -50.0f, 1e-4);
}

TEST_F(AudioManagerTest, UnknownGroupIsNotImplemented) {
  AudioManager* m = CreateDefault();
  // The cast forms a group that the manager does not know. It must throw and not answer with some
  // default volume.
  EXPECT_THROW(m->GetAudioGroupVolume(static_cast<SoundTypeGroupT>(7)), NotImplementedError);
}

TEST_F(AudioManagerTest, SourcesAreMadeAtCreationAndRoutedByGroup) {
  AudioManager* m = CreateDefault();
  ASSERT_EQ(m->sounds.size(), 2u);
  ASSERT_TRUE(m->sounds[0].source);
  ASSERT_TRUE(m->sounds[1].source);
  EXPECT_EQ(m->sounds[0].source->outputAudioMixerGroup, audio->mixer().FindGroup("SFX"));
  EXPECT_EQ(m->sounds[1].source->outputAudioMixerGroup, audio->mixer().FindGroup("Music"));
  EXPECT_TRUE(m->sounds[1].source->loop);
  // One source for each sound, all on the manager's own object.
  EXPECT_EQ(m->object().GetComponents<eng::AudioSource>().size(), 2u);
  EXPECT_EQ(AudioManager::instance.get(), m);
}

// With both variances at 0 nothing random is left, so volume and pitch can be compared exactly.
// Five plays make it unlikely that a remaining variation goes unseen.
TEST_F(AudioManagerTest, ExactVolumeWithoutVariance) {
  Sound s = MakeSound(SoundNameT::RightAnswer, SoundTypeGroupT::VolumeSFX, "click");
  s.volume = 1;
  s.volumeVariance = 0;
  s.pitchVariance = 0;
  Create({s});
  for (int i = 0; i < 5; ++i) AudioManager::PlayAudioClip(SoundNameT::RightAnswer);
  ASSERT_EQ(audio->played().size(), 5u);
  for (const auto& p : audio->played()) {
    EXPECT_EQ(p.volume, 1.0f);
    EXPECT_EQ(p.pitch, 1.0f);
    EXPECT_EQ(p.group, "SFX");
  }
}

TEST_F(AudioManagerTest, DefaultVariationStaysWithinFivePercent) {
  AudioManager* m = CreateDefault();
  // A fixed seed makes the 400 plays the same in every run, so the spread check below cannot fail
  // by chance.
  m->SeedVariation(42);
  // The start values lie outside the range on the opposite sides, so the first play replaces both.
  float minV = 1, maxV = 0;
  for (int i = 0; i < 400; ++i) AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  for (const auto& p : audio->played()) {
    EXPECT_GE(p.volume, 0.75f * 0.95f - 1e-6f);
    EXPECT_LE(p.volume, 0.75f * 1.05f + 1e-6f);
    EXPECT_GE(p.pitch, 0.95f - 1e-6f);
    EXPECT_LE(p.pitch, 1.05f + 1e-6f);
    minV = std::min(minV, p.volume);
    maxV = std::max(maxV, p.volume);
  }
  // The whole range is 0.075 wide, so a spread above 0.05 asks for more than two thirds of it.
  EXPECT_GT(maxV - minV, 0.05f);  // it does vary, across most of the range
}

// Playing and stopping a sound that the manager does not have are both harmless: each logs a
// warning with the sound's name, and nothing reaches the output.
TEST_F(AudioManagerTest, MissingSoundWarnsAndPlaysNothing) {
  CreateDefault();
  eng::LogCapture log;
  AudioManager::PlayAudioClip(SoundNameT::WrongAnswer);
  AudioManager::StopAudioClip(SoundNameT::FinalFeedback);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Sound: WrongAnswer not found!"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Sound: FinalFeedback not found!"));
  EXPECT_TRUE(audio->played().empty());
}

TEST_F(AudioManagerTest, OneShotEndsAfterItsLengthLoopUntilStopped) {
  AudioManager* m = CreateDefault();
  // Pitch changes how long a clip lasts, so it is pinned here; otherwise the click would not end
  // after exactly 0.5 s.
  m->sounds[0].pitchVariance = 0;
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  AudioManager::PlayAudioClip(SoundNameT::BackgroundMusic);
  EXPECT_TRUE(m->sounds[0].source->isPlaying());
  for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60);  // 0.5 s, the click's length
  // Thirty steps of 1/60 add up to 0.5 only within rounding, so one more frame takes the clock
  // past the end.
  engine.Tick(1.0 / 60);
  EXPECT_FALSE(m->sounds[0].source->isPlaying());
  for (int i = 0; i < 60 * 20; ++i) engine.Tick(1.0 / 60);  // past the music's length
  EXPECT_TRUE(m->sounds[1].source->isPlaying());
  AudioManager::StopAudioClip(SoundNameT::BackgroundMusic);
  EXPECT_FALSE(m->sounds[1].source->isPlaying());
  // The stop is checked at the output too, not just on the source that the manager holds.
  EXPECT_FALSE(audio->IsClipPlaying("music"));
}

// The two runs of 20 frames make 0.667 s together, longer than the click's 0.5 s. It can still be
// playing at the end only because the second call began it again, 0.333 s earlier.
TEST_F(AudioManagerTest, PlayRestartsAPlayingSound) {
  AudioManager* m = CreateDefault();
  m->sounds[0].pitchVariance = 0;
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  for (int i = 0; i < 20; ++i) engine.Tick(1.0 / 60);
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);  // starts over: another 0.5 s
  for (int i = 0; i < 20; ++i) engine.Tick(1.0 / 60);
  EXPECT_TRUE(m->sounds[0].source->isPlaying());
  EXPECT_EQ(audio->played().size(), 2u);
}

TEST_F(AudioManagerTest, SecondManagerRemovesOnlyItselfAndFirstKeepsPlaying) {
  AudioManager* first = CreateDefault();
  // The scene's builder runs when the scene is loaded, so the second manager is created while the
  // first one is alive.
  engine.scenes().Register("next", [&](eng::Engine&) {
    Create({MakeSound(SoundNameT::TouchUiClick, SoundTypeGroupT::VolumeSFX, "click")}, "AudioManager2");
  });
  AudioManager::PlayAudioClip(SoundNameT::BackgroundMusic);
  engine.scenes().Load("next");
  // Load only asks for the scene; these frames leave time for the change and for the removal of
  // the extra manager.
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  ASSERT_TRUE(AudioManager::instance);
  EXPECT_EQ(AudioManager::instance.get(), first);  // the first survived the load
  eng::Object* host = engine.Find("AudioManager2");
  ASSERT_NE(host, nullptr);  // the host object stays
  EXPECT_EQ(host->GetComponent<AudioManager>(), nullptr);
  EXPECT_EQ(host->GetComponent<eng::AudioSource>(), nullptr);  // no sources were made
  EXPECT_TRUE(first->sounds[1].source->isPlaying());
}

// With no manager the static calls return silently, unlike an unknown sound, which warns. The test
// needs the static instance to be empty again once the engine of an earlier test is gone.
TEST_F(AudioManagerTest, WithoutInstanceCallsDoNothing) {
  eng::LogCapture log;
  AudioManager::PlayAudioClip(SoundNameT::TouchUiClick);
  EXPECT_TRUE(audio->played().empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SoundNamesTest, RoundTrip) {
  // The loop takes the names to have the values 0 to 7 without a gap; a sound added after them
  // needs a higher bound to be covered.
  for (int i = 0; i <= 7; ++i) {
    auto name = static_cast<SoundNameT>(i);
    EXPECT_EQ(ParseSoundNameT(ToString(name)), name);
  }
  EXPECT_EQ(ToString(SoundNameT::VrButtonClick), "VrButtonClick");
  EXPECT_FALSE(ParseSoundNameT("Nope"));
}

}  // namespace
}  // namespace aed
