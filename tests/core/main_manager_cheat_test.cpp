// Covers src/core/main_manager_cheat.cpp, src/core/main_manager.cpp, src/core/start_components.cpp.
// The developer shortcut that imposes a selection: inert unless debugging.
#include "core/main_manager_cheat.h"

#include <gtest/gtest.h>

#include "base/debug_manager.h"
#include "core/main_manager.h"
#include "core/start_components.h"
#include "engine/engine.h"
#include "engine/ui_input.h"

namespace aed {
namespace {

// Runs one scenario twice, with the debug switch on and then off. The fixture gives the manager a
// user selection, then attaches the cheat with a different one and lets a frame pass so that its
// start can act. The test then sends F7 and F8. After each stage it compares the manager's
// selection with the cheat's when debugging, and with the untouched user selection otherwise.
class MainManagerCheatTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    eng::Input::Reset();
    auto* debug = engine.CreateObject("DebugManager")->AddComponent<DebugManager>();
    debug->isDebugOn = GetParam();
    eng::Object* o = engine.CreateObject("MainManager");
    main = o->AddComponent<MainManager>();
    engine.Tick(0.02);  // the manager's own start sets the language
    main->experienceFilter = {ScenarioT::Pediatrico, DaeT::Philips, LanguageT::it};
    cheat = o->AddComponent<MainManagerCheat>();
    cheat->fakeData = {ScenarioT::ExtraOspedaliero, DaeT::Zoll, LanguageT::en};
    cheat->debug = debug;
    engine.Tick(0.02);
  }
  void TearDown() override { eng::Input::Reset(); }
  void Press(eng::Key key) {
    eng::Input::PressKey(key);
    engine.Tick(0.02);
    // The key goes down before the tick so that the frame sees it, and input is closed afterwards.
    eng::Input::EndFrame();
  }

  eng::Engine engine;
  MainManager* main = nullptr;
  MainManagerCheat* cheat = nullptr;
};

TEST_P(MainManagerCheatTest, ImposesTheSelectionOnlyWhenDebugging) {
  const bool debugging = GetParam();
  const VideoFilter user{ScenarioT::Pediatrico, DaeT::Philips, LanguageT::it};
  EXPECT_TRUE(main->experienceFilter.isEqual(debugging ? cheat->fakeData : user));

  // Restores the user's selection, so that the F7 check cannot pass on what the cheat's start left
  // behind.
  main->experienceFilter = user;
  Press(eng::Key::F7);
  EXPECT_TRUE(main->experienceFilter.isEqual(debugging ? cheat->fakeData : user));

  Press(eng::Key::F8);
  const VideoFilter cleared{ScenarioT::none, DaeT::none, LanguageT::en};
  EXPECT_TRUE(main->experienceFilter.isEqual(debugging ? cleared : user));
}

INSTANTIATE_TEST_SUITE_P(DebugSwitch, MainManagerCheatTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "On" : "Off"; });

}  // namespace
}  // namespace aed
