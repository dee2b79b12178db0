// Covers src/app/config.cpp, src/app/scenes/scene_list.cpp.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/scenes/scene_list.h"
#include "catalog/catalog_manager.h"
#include "core/main_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "support/temp_dir.h"
#include "support/video_test_files.h"

namespace aed {
namespace {

// Every text a scene shows comes from the catalogue: a label that shows a bare
// key means the key is missing in that language.
void CollectKeyLikeTexts(const eng::Object& o, std::vector<std::string>& out) {
  // The pattern needs capitals or digits and at least one underscore: MENU_TITLE2 matches, while a
  // plain word in capitals such as OK passes as ordinary text.
  static const std::regex keyLike("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$");
  if (auto* label = o.GetComponent<eng::RichTextLabel>(); label && std::regex_match(label->text, keyLike))
    out.push_back(o.Path() + " = " + label->text);
  for (size_t i = 0; i < o.ChildCount(); ++i) CollectKeyLikeTexts(*o.Child(i), out);
}

class SceneTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(SceneTexts, EveryLabelOfEverySceneIsTranslated) {
  std::string error;
  std::optional<AppConfig> config = LoadAppConfig(std::string(AED360_CONFIG_DIR) + "/aed360.json", &error);
  ASSERT_TRUE(config) << error;
  CatalogManager::ResetClassState();
  testsupport::TempDir data("scenes");
  eng::Engine engine;
  engine.readOnlyDataPath = AED360_ASSETS_DIR;
  engine.persistentDataPath = data.str();
  engine.prefs().SetInt("language", std::string(GetParam()) == "it" ? 0 : 1);
  // The experience runs the stored video of a selection, as the menu leads to it.
  const std::string stem = std::string("ExtraOspedaliero_Zoll_") + GetParam();
  data.Put("videos/" + stem + "_bookmarks.txt", "");
  data.Put("videos/" + stem + "_poi.txt", "");
  vidtest::WriteMp4(data, "videos/" + stem + ".mp4", 60);
  eng::LogCapture log;
  RegisterScenes(engine, *config);
  for (const char* scene : {"_0_SplashScreen", "_1_Menu", "_2_MainScene"}) {
    if (std::string(scene) == "_0_SplashScreen")
      engine.scenes().LoadImmediately(scene);
    else {
      MainManager::SelectScenario(ScenarioT::ExtraOspedaliero);
      MainManager::SelectDAE(DaeT::Zoll);
      MainManager::i->LoadScene(*ParseSceneT(scene), DeviceT::SmartPhone);
    }
    for (int f = 0; f < 700; ++f) engine.Tick(1.0 / 60);  // past the logos and the refresh
    std::vector<std::string> untranslated;
    for (size_t r = 0; r < engine.RootCount(); ++r) CollectKeyLikeTexts(*engine.Root(r), untranslated);
    EXPECT_TRUE(untranslated.empty()) << scene << ": " << ::testing::PrintToString(untranslated);
  }
  for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
}

INSTANTIATE_TEST_SUITE_P(Languages, SceneTexts, ::testing::Values("it", "en"));

}  // namespace
}  // namespace aed
