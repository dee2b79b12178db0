// Covers src/core/main_manager.cpp.
#include "core/main_manager.h"

#include <gtest/gtest.h>

#include "base/date_text.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "support/app_fixture.h"

namespace aed::testing {
namespace {

// An application manager on a fresh engine; Start runs on the first frame.
class MainManagerTest : public testsupport::AppFixture {
 protected:
  MainManager* Make(const std::string& systemLanguage = "en") {
    // Set before the manager is created, so that a read of the device language at any later point
    // sees this value.
    device().systemLanguage = systemLanguage;
    manager = AddMainManager();
    manager->clock = [this] { return now; };
    return manager;
  }
  eng::PreferencesStore& prefs() { return engine.prefs(); }

  MainManager* manager = nullptr;
  std::time_t now = 1798000000;  // a fixed moment
};

TEST_F(MainManagerTest, CreationLogsAndBecomesTheSurvivingInstance) {
  Make();
  EXPECT_EQ(MainManager::i.get(), manager);
  EXPECT_TRUE(log.Contains("AWAKE : MainManager"));
  EXPECT_TRUE(log.Contains("GYROSCOPE DEBUG Enabled status: False"));  // headless: no gyroscope
  EXPECT_TRUE(log.Contains("GYROSCOPE DEBUG SystemIfo: False"));
  EXPECT_TRUE(engine.device().NeverSleep());
  EXPECT_EQ(manager->currentDevice, DeviceT::SmartPhone);

  // The reference turns false once its component is destroyed, which a raw pointer could not show.
  // The tick gives the engine a frame to remove the duplicate.
  eng::Ref<MainManager> second(engine.CreateObject("Second")->AddComponent<MainManager>());
  engine.Tick(0.1);
  EXPECT_EQ(MainManager::i.get(), manager);
  EXPECT_FALSE(second);
}

// One row of the language table. An empty stored value means the key was never written;
// storedAfter is what the key holds after the read, because reading also writes the default back.
// 0 stands for it and 1 for en.
struct LanguageCase {
  const char* systemLanguage;
  std::optional<int> stored;
  LanguageT expected;
  int storedAfter;
};

class LanguageDefaults : public MainManagerTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageDefaults, SystemLanguageDecidesOnlyWhenNothingIsStored) {
  const LanguageCase& c = GetParam();
  Make(c.systemLanguage);
  // Written after Make and before the first read, so the manager has to consult the preferences
  // when asked. With the system at "en" and 0 stored, the answer is still it.
  if (c.stored) prefs().SetInt("language", *c.stored);
  // This read must come before the check below because it is what repairs the key: with "it" and a
  // stored 9 it returns it and replaces the 9 with 0.
  EXPECT_EQ(manager->CurrentLanguages(), c.expected);
  EXPECT_EQ(prefs().GetInt("language", -1), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageDefaults,
                         ::testing::Values(LanguageCase{"it", std::nullopt, LanguageT::it, 0},
                                           LanguageCase{"de", std::nullopt, LanguageT::en, 1},
                                           LanguageCase{"it", 1, LanguageT::en, 1},
                                           LanguageCase{"en", 0, LanguageT::it, 0},
                                           // a stored value naming no language counts as absent
                                           LanguageCase{"it", 9, LanguageT::it, 0}));

TEST_F(MainManagerTest, GyroSettingReadsOneAsOnAndDefaultsOn) {
  Make();
  // 5 is neither 0 nor 1 and reads as off, so the setting is not a plain nonzero test.
  prefs().SetInt("Gyro", 5);
  EXPECT_FALSE(manager->CurrIsGyro());
  prefs().DeleteKey("Gyro");
  EXPECT_TRUE(manager->CurrIsGyro());
  // Reading the missing key also stored the default, 1.
  EXPECT_EQ(prefs().GetInt("Gyro", -1), 1);
  manager->SetCurrIsGyro(false);
  EXPECT_EQ(prefs().GetInt("Gyro", -1), 0);
}

// A text element that counts refreshes.
class CountingText : public eng::Lived, public ITextUIElement {
 public:
  void SetUpText(const std::string&, const std::string&) override {}
  void RefreshText() override { ++refreshes; }
  int refreshes = 0;
};

TEST_F(MainManagerTest, RefreshPassDropsEmptyEntriesAndRefreshesTheRest) {
  Make();
  CountingText first, third;
  // On the heap, so that it can be destroyed while its two neighbours live on.
  auto gone = std::make_unique<CountingText>();
  // The life token lets the list notice that the element has died; the interface pointer alone
  // could not tell.
  MainManager::AddToRefreshable(eng::Ref<ITextUIElement>(&first, first.LifeToken()));
  MainManager::AddToRefreshable(eng::Ref<ITextUIElement>(gone.get(), gone->LifeToken()));
  MainManager::AddToRefreshable(eng::Ref<ITextUIElement>(&third, third.LifeToken()));
  // Destroyed after registration, which leaves an empty entry in the middle: removing it must not
  // make the pass skip the third.
  gone.reset();
  manager->RefreshAllText();
  // The count is taken before empty entries are dropped, hence 3 here and 2 in the list
  // afterwards.
  EXPECT_TRUE(log.Contains("RefreshText count :3"));
  EXPECT_EQ(first.refreshes, 1);
  EXPECT_EQ(third.refreshes, 1);
  EXPECT_EQ(manager->refreshableText.size(), 2u);
}

TEST_F(MainManagerTest, LanguageWriteStoresRefreshesAndIsReadBack) {
  Make();
  CountingText text;
  MainManager::AddToRefreshable(eng::Ref<ITextUIElement>(&text, text.LifeToken()));
  manager->SetCurrentLanguages(LanguageT::it);
  EXPECT_EQ(text.refreshes, 1);
  EXPECT_EQ(prefs().GetInt("language", -1), 0);
  EXPECT_EQ(MainManager::CurrentLanguage(), LanguageT::it);
}

TEST_F(MainManagerTest, SelectionIsSharedAndComparedByValue) {
  Make();
  MainManager::SelectScenario(ScenarioT::Pediatrico);
  MainManager::SelectDAE(DaeT::Philips);
  // Held by reference: writing the language through it must change the manager's own selection,
  // which the next check reads back.
  VideoFilter& shared = MainManager::GetVideoFilter();
  shared.language = LanguageT::it;
  EXPECT_EQ(MainManager::CurrentLanguage(), LanguageT::it);
  VideoFilter copy{ScenarioT::Pediatrico, DaeT::Philips, LanguageT::it};
  EXPECT_TRUE(copy.isEqual(shared));
  EXPECT_TRUE(shared.IsEqual(copy));
  EXPECT_EQ(copy.Debug(), "_Pediatrico_Philips_it");
  // A difference in one field is enough to make two selections unequal.
  copy.DAE = DaeT::Zoll;
  EXPECT_FALSE(copy.IsEqual(shared));
}

TEST_F(MainManagerTest, DeleteStoredSettingsRemovesEveryKeyItOwns) {
  Make();
  for (const char* k : {"language", "Gyro"}) prefs().SetInt(k, 1);
  prefs().SetString("LastUpdate", "x");
  prefs().SetFloat("AudioSettings_VolumeSFX", 0.2f);
  prefs().SetFloat("AudioSettings_VolumeMusic", 0.3f);
  // A key the manager does not own, to prove that the deletion does not wipe the whole store.
  prefs().SetInt("other", 4);
  manager->DeleteStoredSettings();
  for (const char* k : {"language", "Gyro", "LastUpdate", "AudioSettings_VolumeSFX", "AudioSettings_VolumeMusic"})
    EXPECT_FALSE(prefs().HasKey(k)) << k;
  EXPECT_TRUE(prefs().HasKey("other"));
}

}  // namespace
}  // namespace aed::testing
