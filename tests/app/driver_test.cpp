// Covers src/app/driver/driver.cpp.
#include "app/driver/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/audio_manager.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/simulated_video_player.h"
#include "engine/ui.h"
#include "engine/ui_input.h"
#include "support/temp_dir.h"

namespace aed::driver {
namespace {

// Records what the driver asks of gaze and touch input.
class FakeInput : public eng::Component, public DriverTarget {
 public:
  HookResult SetGaze(eng::Object* target) override {
    gazed.push_back(target ? target->name() : "none");
    return HookResult::Done();
  }
  HookResult MoveTouch(float dx, float dy) override {
    moves.push_back({dx, dy, engine().frameCount()});
    return HookResult::Done();
  }
  HookResult EndTouch() override {
    ++ends;
    return HookResult::Done();
  }
  HookResult Click(eng::Object& target) override {
    return HookResult::Failed("\"" + target.name() + "\" has no gaze target");
  }
  HookResult CloseViewer() override {
    ++closes;
    return HookResult::Done();
  }
  struct Move {
    float dx, dy;
    uint64_t frame;
  };
  std::vector<std::string> gazed;
  std::vector<Move> moves;
  int ends = 0;
  int closes = 0;
};

// What eng::Input held in each frame, as a look control reads it.
class InputRecorder : public eng::Component {
 public:
  struct Seen {
    int touches;
    eng::Vec2 delta;
    bool closeMark;
  };
  void Update() override {
    seen.push_back({eng::Input::touchCount(), eng::Input::touchDelta(), eng::Input::closeMarkPressed()});
  }
  std::vector<Seen> seen;
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dataDir / "videos");
    engine.persistentDataPath = dataDir.string();
    eng::Input::Reset();
    engine.Install(std::make_unique<eng::NullAudio>());

    eng::Object* canvas = engine.CreateObject("Canvas_MO");
    button = canvas->AddComponent<eng::UiButton>();  // not a control: a tap needs the path
    eng::Object* ok = engine.CreateObject("okBtn", canvas);
    ok->AddComponent<eng::UiButton>()->onClick.AddListener([this] { ++presses; });
    eng::Object* label = engine.CreateObject("label", ok);
    label->AddComponent<eng::RichTextLabel>()->text = "Avanti";
    eng::Object* locked = engine.CreateObject("lockedBtn", canvas);
    locked->AddComponent<eng::UiButton>()->interactable = false;
    eng::Object* hidden = engine.CreateObject("hiddenBtn", canvas);
    hidden->AddComponent<eng::UiButton>();
    hidden->SetActive(false);
    engine.CreateObject("plain", canvas);
    toggle = engine.CreateObject("toggle", canvas)->AddComponent<eng::UiToggle>();
  }
  // Runs a script; the exit status of the driver (parse errors: 2).
  int Run(const std::string& text, double frameDt = 1.0 / 60.0) {
    ParsedScript s = ParseScript(text);
    if (s.error) {
      err << "line " << s.error->line << ": " << s.error->message;
      return 2;
    }
    DriverSettings settings;
    settings.frameDt = frameDt;
    settings.storageFolderName = "videos";
    settings.scriptName = "t.script";
    Driver d(engine, log, settings, out, err);
    if (input) d.AddTarget(input);
    return d.Run(s.commands);
  }

  testsupport::TempDir tmp{"driver"};
  const std::filesystem::path& dataDir = tmp.path();
  eng::LogCapture log;
  eng::Engine engine;
  std::ostringstream out, err;
  eng::UiButton* button = nullptr;
  eng::UiToggle* toggle = nullptr;
  DriverTarget* input = nullptr;
  int presses = 0;
};

TEST_F(DriverTest, TapPressesButtonsAndToggles) {
  EXPECT_EQ(Run("tap Canvas_MO/okBtn\ntap Canvas_MO/toggle\n"), 0) << err.str();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(toggle->isOn());
}

struct FailCase {
  const char* script;
  const char* message;  // the whole report line
};

class DriverFailTest : public DriverTest, public testing::WithParamInterface<FailCase> {};

TEST_P(DriverFailTest, ReportsLineStepAndFinding) {
  EXPECT_EQ(Run(GetParam().script), 1);
  EXPECT_EQ(err.str(), std::string(GetParam().message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverFailTest,
    testing::Values(
        FailCase{"run 0\n# x\ntap Canvas_MO/nope\n",
                 "aed360: t.script:3: failed: tap Canvas_MO/nope (no object at \"Canvas_MO/nope\")"},
        FailCase{"tap Canvas_MO/hiddenBtn",
                 "aed360: t.script:1: failed: tap Canvas_MO/hiddenBtn "
                 "(\"Canvas_MO/hiddenBtn\" is inactive)"},
        FailCase{"tap Canvas_MO/lockedBtn",
                 "aed360: t.script:1: failed: tap Canvas_MO/lockedBtn "
                 "(\"Canvas_MO/lockedBtn\" is not interactable)"},
        FailCase{"tap Canvas_MO/plain",
                 "aed360: t.script:1: failed: tap Canvas_MO/plain (\"Canvas_MO/plain\" has no button or toggle)"},
        FailCase{"expect text Canvas_MO/okBtn \"Indietro\"",
                 "aed360: t.script:1: failed: expect text Canvas_MO/okBtn \"Indietro\" (found \"Avanti\")"},
        FailCase{"expect text-contains Canvas_MO/plain \"x\"",
                 "aed360: t.script:1: failed: expect text-contains Canvas_MO/plain \"x\" "
                 "(found no text label on \"Canvas_MO/plain\")"},
        FailCase{"expect active Canvas_MO/hiddenBtn",
                 "aed360: t.script:1: failed: expect active Canvas_MO/hiddenBtn (found inactive)"},
        FailCase{"expect inactive Canvas_MO/ghost",
                 "aed360: t.script:1: failed: expect inactive Canvas_MO/ghost (found no object at "
                 "\"Canvas_MO/ghost\")"},
        FailCase{"expect page SceneSelector",
                 "aed360: t.script:1: failed: expect page SceneSelector (found no flow manager in the scene)"},
        FailCase{"expect device SmartPhone", "aed360: t.script:1: failed: expect device SmartPhone (found none)"},
        FailCase{"expect pref language \"it\"",
                 "aed360: t.script:1: failed: expect pref language \"it\" (found no value stored)"},
        FailCase{"load _1_Menu", "aed360: t.script:1: failed: load _1_Menu (no MainManager in the scene)"},
        FailCase{"video-seek 3", "aed360: t.script:1: failed: video-seek 3 (no video player in the scene)"},
        FailCase{"video-error \"x\"", "aed360: t.script:1: failed: video-error \"x\" (no video player in the scene)"},
        FailCase{"gaze Canvas_MO/okBtn",
                 "aed360: t.script:1: failed: gaze Canvas_MO/okBtn (no gaze input in the scene)"},
        FailCase{"click Canvas_MO/okBtn",
                 "aed360: t.script:1: failed: click Canvas_MO/okBtn (no gaze target to click in the scene)"},
        FailCase{"expect playing BackgroundMusic",
                 "aed360: t.script:1: failed: expect playing BackgroundMusic (found no audio manager in the scene)"},
        FailCase{"dump Canvas_MO/ghost",
                 "aed360: t.script:1: failed: dump Canvas_MO/ghost (no object at "
                 "\"Canvas_MO/ghost\")"}));

TEST_F(DriverTest, StopsAtTheFirstFailure) {
  EXPECT_EQ(Run("tap Canvas_MO/okBtn\nexpect scene nowhere_is_not_a_scene\n"), 2);  // parse first
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(Run("expect active Canvas_MO/hiddenBtn\ntap Canvas_MO/okBtn\n"), 1);
  EXPECT_EQ(presses, 0);
}

TEST_F(DriverTest, RunAndFramesAdvanceTheVirtualClock) {
  ASSERT_EQ(Run("run 1\nframes 3\nrun 0\n"), 0);
  EXPECT_EQ(engine.frameCount(), 63u);
  EXPECT_NEAR(engine.time(), 63.0 / 60.0, 1e-9);
}

// A run longer than any frame count fails instead of passing at once; a
// script can only ask for it with a tiny frame step.
TEST_F(DriverTest, ARunOfMoreFramesThanCanBeSteppedFails) {
  EXPECT_EQ(Run("run 1e308\n"), 2);
  EXPECT_EQ(engine.frameCount(), 0u);
  EXPECT_EQ(Run("run 1\n", 1e-300), 1);
  EXPECT_NE(err.str().find("t.script:1: failed: run 1 (cannot run 1 s at 1e-300 s a frame: more frames than a run "
                           "steps)"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(engine.frameCount(), 0u);
}

TEST_F(DriverTest, UntilWaitsFrameByFrameAndTimesOut) {
  eng::Object* later = engine.Find("Canvas_MO/hiddenBtn");
  engine.Find("Canvas_MO")->GetComponent<eng::UiButton>()->Invoke(0.5, [later] { later->SetActive(true); });
  ASSERT_EQ(Run("until active Canvas_MO/hiddenBtn 1\n"), 0) << err.str();
  EXPECT_NEAR(engine.time(), 0.5, 2.0 / 60);
  EXPECT_EQ(Run("until inactive Canvas_MO/hiddenBtn 0.25\n"), 1);
  EXPECT_EQ(err.str(),
            "aed360: t.script:1: failed: until inactive Canvas_MO/hiddenBtn 0.25 (not within 0.25 s: "
            "found active)\n");
}

TEST_F(DriverTest, LogExpectations) {
  eng::Log::Warn("Sound: RightAnswer not found!");
  EXPECT_EQ(Run("expect log \"RightAnswer\"\nexpect log WARN \"not found!\"\nexpect no-log \"Wrong\"\n"), 0)
      << err.str();
  EXPECT_EQ(Run("expect log ERROR \"not found!\"\n"), 1);
  EXPECT_EQ(Run("expect no-log ERROR \"\"\n"), 0) << err.str();
  EXPECT_EQ(Run("expect no-log \"RightAnswer\""), 1);
  EXPECT_NE(err.str().find("(found WARN: Sound: RightAnswer not found!)"), std::string::npos) << err.str();
}

TEST_F(DriverTest, PrefsCompareByTheirOwnKind) {
  engine.prefs().SetInt("Gyro", 1);
  engine.prefs().SetFloat("AudioSettings_VolumeMusic", 0.8f);
  engine.prefs().SetString("language", "it");
  EXPECT_EQ(Run("expect pref Gyro 1\nexpect pref AudioSettings_VolumeMusic 0.8\n"
                "expect pref language it\nexpect pref language \"it\"\nexpect no-pref LastUpdate\n"),
            0)
      << err.str();
  EXPECT_EQ(Run("expect pref AudioSettings_VolumeMusic 0.7"), 1);
  EXPECT_NE(err.str().find("(found 0.8 (float))"), std::string::npos) << err.str();
  EXPECT_EQ(Run("expect pref Gyro yes"), 1);
  EXPECT_EQ(Run("expect no-pref Gyro"), 1);
}

TEST_F(DriverTest, FilesAreLookedForInTheStorageFolder) {
  std::ofstream(dataDir / "videos" / "a.mp4") << "x";
  std::ofstream(dataDir / "b.mp4") << "x";
  EXPECT_EQ(Run("expect file a.mp4\nexpect no-file b.mp4\n"), 0) << err.str();
  EXPECT_EQ(Run("expect file b.mp4"), 1);
}

TEST_F(DriverTest, DeviceSettingsOverrideTheInstalledDevice) {
  ASSERT_EQ(Run("set network off\nset free-mb 42\nset gyro yes\n"), 0);
  eng::Device& d = engine.device();
  EXPECT_FALSE(d.NetworkReachable());
  EXPECT_EQ(d.FreeMegabytes(dataDir.string()), 42);
  EXPECT_TRUE(d.HasGyroscope());
  ASSERT_EQ(Run("set network on\n"), 0);  // a later setting replaces only its own answer
  EXPECT_TRUE(d.NetworkReachable());
  EXPECT_EQ(d.FreeMegabytes(dataDir.string()), 42);
}

TEST_F(DriverTest, HooksInTheSceneServeGazeAndTouch) {
  auto* fake = engine.CreateObject("Input")->AddComponent<FakeInput>();
  auto* recorder = engine.CreateObject("Recorder")->AddComponent<InputRecorder>();
  ASSERT_EQ(Run("gaze Canvas_MO/okBtn\ngaze none\nswipe 3 -1 4\nclose-viewer\nframes 1\n"), 0) << err.str();
  EXPECT_EQ(fake->closes, 1);
  for (const InputRecorder::Seen& s : recorder->seen) {  // what a hook takes stays out of the input
    EXPECT_EQ(s.touches, 0);
    EXPECT_FALSE(s.closeMark);
  }
  EXPECT_EQ(fake->gazed, (std::vector<std::string>{"okBtn", "none"}));
  ASSERT_EQ(fake->moves.size(), 4u);
  EXPECT_EQ(fake->moves[0].dx, 3);
  EXPECT_EQ(fake->moves[0].dy, -1);
  EXPECT_EQ(fake->moves[3].frame, fake->moves[0].frame + 3);  // one move a frame
  EXPECT_EQ(fake->ends, 1);
  EXPECT_EQ(Run("click Canvas_MO/okBtn"), 1);
  EXPECT_NE(err.str().find("(\"okBtn\" has no gaze target)"), std::string::npos) << err.str();
}

TEST_F(DriverTest, WithoutHooksSwipeAndCloseViewerFeedTheInput) {
  auto* recorder = engine.CreateObject("Recorder")->AddComponent<InputRecorder>();
  ASSERT_EQ(Run("swipe 3 -1 4\nframes 1\nclose-viewer\nframes 2\n"), 0) << err.str();
  ASSERT_EQ(recorder->seen.size(), 7u);
  for (size_t f = 0; f < 4; ++f) {  // one step a frame, not piling up
    EXPECT_EQ(recorder->seen[f].touches, 1) << f;
    EXPECT_EQ(recorder->seen[f].delta.x, 3) << f;
    EXPECT_EQ(recorder->seen[f].delta.y, -1) << f;
  }
  EXPECT_EQ(recorder->seen[4].touches, 0);  // lifted after the last
  EXPECT_EQ(recorder->seen[4].delta.x, 0);
  EXPECT_FALSE(recorder->seen[4].closeMark);
  EXPECT_TRUE(recorder->seen[5].closeMark);  // for one frame
  EXPECT_FALSE(recorder->seen[6].closeMark);
}

TEST_F(DriverTest, AFailingHookStopsTheSwipe) {
  struct Refusing : eng::Component, DriverTarget {
    HookResult MoveTouch(float, float) override { return HookResult::Failed("the look control is off"); }
  };
  engine.CreateObject("Refusing")->AddComponent<Refusing>();
  auto* recorder = engine.CreateObject("Recorder")->AddComponent<InputRecorder>();
  EXPECT_EQ(Run("swipe 1 1 5\n"), 1);
  EXPECT_EQ(err.str(), "aed360: t.script:1: failed: swipe 1 1 5 (the look control is off)\n");
  EXPECT_TRUE(recorder->seen.empty());
}

TEST_F(DriverTest, AddedTargetsAreAskedToo) {
  FakeInput* fake = engine.CreateObject("Input")->AddComponent<FakeInput>();
  engine.Destroy(&fake->object());
  engine.Tick(0.01);
  FakeInput added;  // not in a scene; never reads its engine here
  input = &added;
  ASSERT_EQ(Run("gaze none\n"), 0) << err.str();
  EXPECT_EQ(added.gazed, (std::vector<std::string>{"none"}));
}

TEST_F(DriverTest, VideoCommandsActOnThePlayer) {
  auto* player = engine.CreateObject("Video")->AddComponent<eng::SimulatedVideoPlayer>();
  std::string error;
  player->errorReceived.Add(this, [&](eng::VideoPlayer360*, const std::string& m) { error = m; });
  ASSERT_EQ(Run("video-error \"no decoder\"\nframes 1\n"), 0) << err.str();
  EXPECT_EQ(error, "no decoder");
}

TEST_F(DriverTest, SoundExpectations) {
  auto* audio = eng::RecordingAudio(engine);
  ASSERT_NE(audio, nullptr);
  audio->AddClip("music", 5);
  audio->AddClip("tick", 0.1);
  Sound music;
  music.name = SoundNameT::BackgroundMusic;
  music.clip = audio->LoadClip("music");
  music.loop = true;
  Sound tick;
  tick.name = SoundNameT::RightAnswer;
  tick.clip = audio->LoadClip("tick");
  engine.CreateObject("AudioManager")
      ->AddComponent<AudioManager>(std::vector<MixerGroupByType>{}, std::vector<Sound>{music, tick});
  EXPECT_EQ(Run("expect stopped BackgroundMusic\n"), 0) << err.str();
  AudioManager::PlayAudioClip(SoundNameT::BackgroundMusic);
  AudioManager::PlayAudioClip(SoundNameT::RightAnswer);
  EXPECT_EQ(Run("expect playing BackgroundMusic\nrun 1\nexpect stopped RightAnswer\n"
                "expect played RightAnswer\nexpect playing BackgroundMusic\n"),
            0)
      << err.str();
  EXPECT_EQ(Run("expect played FinalFeedback"), 1);
  EXPECT_NE(err.str().find("(found the audio manager has no sound FinalFeedback)"), std::string::npos);
}

TEST_F(DriverTest, DumpShowsTheActiveTreeWithTexts) {
  ASSERT_EQ(Run("dump Canvas_MO\n"), 0);
  EXPECT_EQ(out.str(),
            "Canvas_MO [button]\n"
            "  okBtn [button]\n"
            "    label \"Avanti\"\n"
            "  lockedBtn [button, not interactable]\n"
            "  plain\n"
            "  toggle [toggle off]\n");
}

}  // namespace
}  // namespace aed::driver
