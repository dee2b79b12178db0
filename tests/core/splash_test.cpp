// Covers src/core/splash_screen_manager.cpp, src/core/start_components.cpp.
#include <gtest/gtest.h>

#include "base/debug_manager.h"
#include "catalog/catalog_manager.h"
#include "core/splash_screen_manager.h"
#include "core/start_components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "support/app_fixture.h"

namespace aed::testing {
namespace {

// Drives the splash sequence on a virtual clock and checks logo fades, the start page, the
// language buttons and the scene change. Build assembles the screen from a catalogue in two
// languages, and RunTo steps time forward so that alphas can be read at chosen moments. Button
// presses are checked against the stored preference, the labels and the marks on the buttons. The
// last tests use a bare engine to check the small start components and the debug singleton.
const char* kEnglish =
    "## Catalogue language file ##\n#!!P_SLASH_START 0\nStart\n#!!P_SLASH_LANGUAGE 0\nLanguage\n"
    "#!!P_LANGUAGE_NAME 0\nEnglish\n";
const char* kItalian =
    "## Catalogue language file ##\n#!!P_SLASH_START 0\nInizia\n#!!P_SLASH_LANGUAGE 0\nLingua\n"
    "#!!P_LANGUAGE_NAME 0\nItaliano\n";

// A splash screen with N logos, its start page and a catalogue, on the virtual clock.
class SplashTest : public testsupport::AppFixture {
 protected:
  void Build(int logoCount, float fadeTime, float stayTime) {
    // Registration order sets the positions: "splash" is 0 and "menu" is 1, the one the start
    // button loads.
    engine.scenes().Register("splash", [](eng::Engine&) {});
    engine.scenes().Register("menu", [](eng::Engine&) {});
    engine.DontDestroyOnLoad(&AddCatalogue({{"en", kEnglish}, {"it", kItalian}})->object());

    eng::Object* holder = engine.CreateObject("Splash");
    // Kept inactive while its fields are filled, so that the component does not start with timings
    // and references still unset. Activating it at the end of Build lets it run.
    holder->SetActive(false);
    splash = holder->AddComponent<SplashScreenManager>();
    splash->fadeTime = fadeTime;
    splash->stayTime = stayTime;
    for (int n = 0; n < logoCount; ++n)
      splash->logos.push_back(engine.CreateObject("logo")->AddComponent<eng::UiImage>());
    page2 = engine.CreateObject("page2");
    splash->page2 = page2->AddComponent<eng::UiGroup>();
    splash->italianButton = engine.CreateObject("it", page2)->AddComponent<eng::UiButton>();
    splash->englishButton = engine.CreateObject("en", page2)->AddComponent<eng::UiButton>();
    splash->StartButton = engine.CreateObject("start", page2)->AddComponent<eng::UiButton>();
    splash->startText = engine.CreateObject("startText", page2)->AddComponent<eng::RichTextLabel>();
    splash->languageText = engine.CreateObject("languageText", page2)->AddComponent<eng::RichTextLabel>();
    // The mark is a child of its button, and its active state tells which language is chosen.
    splash->italianChosen = engine.CreateObject("chosen", &splash->italianButton->object());
    splash->englishChosen = engine.CreateObject("chosen", &splash->englishButton->object());
    page2->SetActive(false);
    holder->SetActive(true);
  }
  float Logo(int n) const { return splash->logos[n]->color.a; }
  // Advances to `seconds` after the first frame, in steps of 0.05 s.
  void RunTo(double seconds) {
    while (engine.time() + 1e-9 < seconds + 0.05) engine.Tick(0.05);
  }

  SplashScreenManager* splash = nullptr;
  eng::Object* page2 = nullptr;
};

TEST_F(SplashTest, ThreeLogosWithDefaultTimingsShowTheStartPageAfterTenSeconds) {
  // Each logo takes 1 s to fade in, 1 s to stay and 1 s to fade out, so three logos end at 9 s.
  // The page's own 1 s fade brings the total to 10 s.
  Build(3, 1, 1);
  RunTo(0);
  EXPECT_FLOAT_EQ(Logo(0), 0);  // hidden at once
  EXPECT_FLOAT_EQ(splash->page2->alpha, 0);
  RunTo(1.5);
  EXPECT_FLOAT_EQ(Logo(0), 1);  // faded in, staying
  RunTo(2.5);
  EXPECT_GT(Logo(0), 0);
  EXPECT_LT(Logo(0), 1);  // fading out before the next comes in
  EXPECT_FLOAT_EQ(Logo(1), 0);
  RunTo(4.5);
  EXPECT_FLOAT_EQ(Logo(0), 0);
  EXPECT_FLOAT_EQ(Logo(1), 1);
  RunTo(7.5);
  EXPECT_FLOAT_EQ(Logo(2), 1);
  RunTo(8.5);
  EXPECT_LT(Logo(2), 1);  // the last logo fades out before the start page
  RunTo(9.9);
  EXPECT_FALSE(page2->activeSelf());
  RunTo(10.0);
  EXPECT_TRUE(page2->activeSelf());
  EXPECT_FLOAT_EQ(splash->page2->alpha, 1);
  EXPECT_FLOAT_EQ(Logo(2), 0);
}

TEST_F(SplashTest, OneLogoFadesStaysAndFadesWithItsOwnTimings) {
  // The logo is fully visible at 0.5 s, stays until 2.5 s and is gone at 3.0 s. The page needs
  // another 0.5 s, so it is active at 3.5 s.
  Build(1, 0.5f, 2);
  RunTo(0.5);
  EXPECT_FLOAT_EQ(Logo(0), 1);
  RunTo(2.5);
  EXPECT_FLOAT_EQ(Logo(0), 1);
  RunTo(3.0);
  EXPECT_FLOAT_EQ(Logo(0), 0);
  EXPECT_FALSE(page2->activeSelf());
  RunTo(3.5);
  EXPECT_TRUE(page2->activeSelf());
}

TEST_F(SplashTest, NoLogosFadeTheStartPageInAtOnce) {
  Build(0, 1, 1);
  RunTo(0.5);
  // The page's alpha already rises during its fade, although the longer runs above show the object
  // becoming active only when the fade ends.
  EXPECT_GT(splash->page2->alpha, 0);
  RunTo(1.0);
  EXPECT_TRUE(page2->activeSelf());
}

TEST_F(SplashTest, FirstRunIsEnglishAndTheItalianButtonSwitchesAtOnce) {
  Build(0, 1, 1);
  RunTo(0);
  EXPECT_EQ(engine.prefs().GetInt("language", -1), 1);
  EXPECT_EQ(splash->startText->text, "Start");
  RunTo(1.0);
  // The page is active by now. No frame passes after the press, so the preference, the label and
  // the catalogue must all change within the click.
  ASSERT_TRUE(splash->italianButton->Press());
  EXPECT_EQ(engine.prefs().GetInt("language", -1), 0);
  EXPECT_EQ(splash->startText->text, "Inizia");
  EXPECT_EQ(CatalogManager::gs("P_SLASH_START"), "Inizia");
}

// Which language is chosen, in its own words and by the mark on its button.
std::string Shown(const SplashScreenManager& splash) {
  // Both marks go into the text, so one comparison also catches a wrong pair: with both on it
  // would end in " [it] [en]", with neither it would have no mark.
  return splash.languageText->text + (splash.italianChosen->activeSelf() ? " [it]" : "") +
         (splash.englishChosen->activeSelf() ? " [en]" : "");
}

TEST_F(SplashTest, TheStartPageShowsTheChosenLanguage) {
  Build(0, 1, 1);
  RunTo(1.0);
  EXPECT_EQ(Shown(*splash), "Language: English [en]");
  ASSERT_TRUE(splash->italianButton->Press());
  EXPECT_EQ(Shown(*splash), "Lingua: Italiano [it]");
  ASSERT_TRUE(splash->englishButton->Press());
  EXPECT_EQ(Shown(*splash), "Language: English [en]");
}

TEST_F(SplashTest, AStoredItalianChoiceIsShownFromTheStart) {
  // Stored before Build, so that the screen finds the choice when it starts; 0 is Italian.
  engine.prefs().SetInt("language", 0);
  Build(0, 1, 1);
  RunTo(0);
  EXPECT_EQ(Shown(*splash), "Lingua: Italiano [it]");
}

TEST_F(SplashTest, StartButtonLoadsTheSceneAtPositionOne) {
  Build(0, 1, 1);
  RunTo(1.0);
  ASSERT_TRUE(splash->StartButton->Press());
  // The scene is checked after one more frame, which gives the requested load time to take effect.
  engine.Tick(0.05);
  EXPECT_EQ(engine.scenes().CurrentName(), "menu");
}

class SplashStartComponents : public ::testing::Test {
 protected:
  eng::Engine engine;
  eng::LogCapture log;
};

TEST_F(SplashStartComponents, LoaderFakeCanvasAndDestroyOnCreate) {
  engine.scenes().Register("zero", [](eng::Engine&) {});
  engine.scenes().Register("one", [](eng::Engine&) {});
  eng::Ref<eng::Object> editOnly(engine.CreateObject("edit"));
  editOnly->AddComponent<DestroyOnCreate>();
  eng::Ref<eng::Object> fake(engine.CreateObject("fake"));
  fake->AddComponent<StartFakeCanvas>();
  // The first frame removes the edit-only object but leaves the fake canvas, which goes in the
  // second.
  engine.Tick(0.05);
  EXPECT_FALSE(editOnly);
  EXPECT_TRUE(fake);
  engine.Tick(0.05);
  EXPECT_FALSE(fake);

  engine.CreateObject("loader")->AddComponent<StartLoader>();
  // Checked before any tick, so the error must be logged while the component is being added; the
  // scene changes with the next frame.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CUSCINETTO"));
  engine.Tick(0.05);
  EXPECT_EQ(engine.scenes().CurrentName(), "one");
}

TEST_F(SplashStartComponents, DebugManagerIsASurvivingSingleton) {
  auto* first = engine.CreateObject("a")->AddComponent<DebugManager>();
  // This watches the whole object, not just the component: the duplicate takes its object with it.
  eng::Ref<eng::Object> second(engine.CreateObject("b"));
  // Set to false on the duplicate, so that the final check shows the answer comes from the first
  // manager.
  second->AddComponent<DebugManager>()->isDebugOn = false;
  engine.Tick(0.05);
  EXPECT_EQ(DebugManager::i.get(), first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(DebugManager::IsDebugOn());
}

}  // namespace
}  // namespace aed::testing
