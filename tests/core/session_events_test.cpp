// Covers src/core/main_manager.cpp, src/base/session.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "core/main_manager.h"
#include "support/app_fixture.h"

namespace aed::testing {
namespace {

// Checks that the session's setters announce a change once and stay silent when the value is
// already set. Each case pairs a call on the manager with the exact lines the listeners should
// record. The fixture subscribes one listener to each of five events, and all of them append to
// one shared list, so the order between different events is checked too. The test makes the same
// call twice and empties the list in between.
struct EventCase {
  const char* name;
  std::function<void(MainManager&)> set;
  // What the listeners hear on the first call; a second identical call must add nothing.
  std::vector<std::string> heard;
};

class SessionEvents : public testsupport::AppFixture, public ::testing::WithParamInterface<EventCase> {
 protected:
  void SetUp() override {
    manager = AddMainManager();
    // Built with no mixer groups and no sounds: the volume cases need an audio manager, not
    // anything to play.
    manager->audio = engine.CreateObject("AudioManager")
                         ->AddComponent<AudioManager>(std::vector<MixerGroupByType>{}, std::vector<Sound>{});
    // The events are reached through the Session reference. The listeners capture the fixture,
    // whose list outlives each call made in the test.
    Session& s = *manager;
    s.deviceChanged.AddListener([this](DeviceT d) { heard.push_back("device " + ToString(d)); });
    s.selectionChanged.AddListener([this](const VideoFilter& f) { heard.push_back("selection " + f.Debug()); });
    s.languageChanged.AddListener([this](LanguageT l) { heard.push_back("language " + ToString(l)); });
    s.musicVolumeChanged.AddListener([this](float v) { heard.push_back("music " + std::to_string(v)); });
    s.sfxVolumeChanged.AddListener([this](float v) { heard.push_back("sfx " + std::to_string(v)); });
  }

  MainManager* manager = nullptr;
  std::vector<std::string> heard;
};

TEST_P(SessionEvents, EachChangeIsHeardOnceAndTheSameValueIsNotHeard) {
  const EventCase& c = GetParam();
  c.set(*manager);
  // No frame runs between the call and this check, so the listeners must be told during the call
  // itself.
  EXPECT_EQ(heard, c.heard);
  heard.clear();
  c.set(*manager);
  // The message is built only when the check fails, and then the list has an entry, so front() is
  // valid.
  EXPECT_TRUE(heard.empty()) << heard.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEvents,
    ::testing::Values(
        EventCase{"DeviceMode", [](MainManager& m) { m.SetDeviceMode(DeviceT::Cardboard); }, {"device CardbBoard"}},
        EventCase{"SwitchDevice", [](MainManager& m) { m.SwitchDevice(DeviceT::Cardboard); }, {"device CardbBoard"}},
        EventCase{"Scenario",
                  [](MainManager& m) { m.SetScenario(ScenarioT::Pediatrico); },
                  {"selection " + VideoFilter{ScenarioT::Pediatrico, DaeT::none, LanguageT::en}.Debug()}},
        EventCase{"Dae",
                  [](MainManager& m) { m.SetDae(DaeT::Philips); },
                  {"selection " + VideoFilter{ScenarioT::none, DaeT::Philips, LanguageT::en}.Debug()}},
        EventCase{"WholeSelection",
                  [](MainManager& m) {
                    // Scenario and DAE change together but give one selection event, not two. The
                    // language stays en, as it was, so no language event is expected.
                    m.CheatFilter({ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en});
                  },
                  {"selection " + VideoFilter{ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en}.Debug()}},
        // The language is part of the selection, so both hear it.
        EventCase{"Language",
                  [](MainManager& m) { m.SetLanguage(LanguageT::it); },
                  {"language " + ToString(LanguageT::it),
                   "selection " + VideoFilter{ScenarioT::none, DaeT::none, LanguageT::it}.Debug()}},
        EventCase{"MusicVolume", [](MainManager& m) { m.SetMusicVolume(0.25f); }, {"music " + std::to_string(0.25f)}},
        EventCase{"SfxVolume", [](MainManager& m) { m.SetSfxVolume(0.5f); }, {"sfx " + std::to_string(0.5f)}},
        // Clamped to 1: the second call leaves the stored 1 as it is.
        EventCase{"VolumeAboveRange", [](MainManager& m) { m.SetSfxVolume(1.5f); }, {"sfx " + std::to_string(1.0f)}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aed::testing
