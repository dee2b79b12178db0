// Covers src/catalog/simple_kvp_file_backend.cpp, src/catalog/white_space.cpp.
// The shipped catalogue files, read through the real file back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/simple_kvp_file_backend.h"
#include "catalog/white_space.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "ui/make_link.h"

namespace {

// Keys that the system's own code looks up, whatever the scene data says.
const std::vector<std::string> kSystemKeys = {
    "P_SLASH_START",
    "P_SLASH_LANGUAGE",
    "P_LANGUAGE_NAME",
    // pop-ups
    "P_POPUP_NOCONNECTION_TITLE",
    "P_POPUP_NOCONNECTION_DESRIPTION",
    "P_POPUP_SPACE_TITLE",
    "P_POPUP_SPACE_DESCRIPTION",
    "P_POPUP_STORAGE_TITLE",
    "P_POPUP_STORAGE_DESCRIPTION",
    "P_POPUP_NOGYROSCOPE_TITLE",
    "P_POPUP_NOGYROSCOPE_DESCRITPION",
    "P_POPUP_NOVIEWER_TITLE",
    "P_POPUP_NOVIEWER_DESCRIPTION",
    "P_POPUP_NOVIDEO_TITLE",
    "P_POPUP_NOVIDEO_DESCRITPION",
    "P_POPUP_SETCARDBOARD_TITLE",
    "P_POPUP_SETCARDBOARD2_TITLE",
    "P_POPUP_STARTEXPIRIENCE_TITLE",
    "P_POPUP_STARTEXPIRIENCE_DESCRITPION",
    "P_POPUP_EXITVIDEO_TITLE",
    "P_POPUP_EXITVIDEO_DESCRIPTION",
    "P_POPUP_DELETEVIDEO_TITLE",
    "P_POPUP_DELETEVIDEO_DESRIPTION",
    // download panel: the text, then the key joined with the model's name
    "P_S_AED_TXT_DOWNLOAD",
    "P_S_AED_DOWNLOADZoll",
    "P_S_AED_DOWNLOADPhysio",
    "P_S_AED_DOWNLOADPhilips",
    // settings labels
    "P_SETTINGS_LABEL_MUSICVOL",
    "P_SETTINGS_LABEL_SFXVOL",
    "P_SETTINGS_LABEL_LANGUAGE",
    // ratings (the medium out-of-hospital text really has no "EXTRA")
    "PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE",
    "PERFORMANCE_EXTRAOSPEDALE_GOOD_TEXT",
    "PERFORMANCE_EXTRAOSPEDALE_MEDIUM_TITLE",
    "PERFORMANCE_OSPEDALE_MEDIUM_TEXT",
    "PERFORMANCE_EXTRAOSPEDALE_BAD_TITLE",
    "PERFORMANCE_EXTRAOSPEDALE_BAD_TEXT",
    "PERFORMANCE_SCUOLA_GOOD_TITLE",
    "PERFORMANCE_SCUOLA_GOOD_TEXT",
    "PERFORMANCE_SCUOLA_MEDIUM_TITLE",
    "PERFORMANCE_SCUOLA_MEDIUM_TEXT",
    "PERFORMANCE_SCUOLA_BAD_TITLE",
    "PERFORMANCE_SCUOLA_BAD_TEXT",
    // the encoding check reads it
    "TEXTSTRING",
};

// Captions that the scene builders give the pages and the bottom bar.
const std::vector<std::string> kCaptionKeys = {
    "P_SCENE_TITLE",
    "P_SCENE_EXTRAOSPEDALIERO",
    "P_SCENE_PEDIATRICO",
    "P_AED_TITLE",
    "P_AED_ZOLL",
    "P_AED_PHYSIO",
    "P_AED_PHILIPS",
    "P_AED_ABORT_DOWNLOAD",
    "P_AED_STORED_HINT",
    "P_DEVICE_TITLE",
    "P_DEVICE_SMARTPHONE",
    "P_DEVICE_CARDBOARD",
    "P_SETTINGS_TITLE",
    "P_SETTINGS_LABEL_GYRO",
    "P_SETTINGS_DELETE_VIDEOS",
    "P_SETTINGS_CREDITS",
    "P_SETTINGS_DISCLAIMER",
    "P_CREDITS_TITLE",
    "P_CREDITS_TEXT",
    "P_CREDITS_BOTTOM",
    "P_DISCLAIMER_TITLE",
    "P_DISCLAIMER_TEXT",
    "P_QUESTION_TITLE",
    "P_END_TITLE",
    "P_END_RESTART",
    "P_END_MENU",
    "P_POPUP_OK",
    "P_POPUP_CONFIRM",
    "P_POPUP_DENY",
    "P_BAR_MOBILE",
    "P_BAR_VR",
    "P_BAR_SETTINGS",
    "P_BAR_BACK",
    "P_BAR_MENU",
    "P_BAR_ITA",
    "P_BAR_ENG",
};

// The bookmark files of the sample videos name Q_<step>, A_<step>_1 and A_<step>_2.
const std::vector<std::string> kQuestionSteps = {
    "SAFETY", "RESPONSE",   "CALL",     "COMPRESSIONS", "COMPRESSIONS_CHILD", "SWITCH_ON",
    "PADS",   "PADS_CHILD", "ANALYSIS", "SHOCK",        "RESUME_CPR"};

// Builds the full list from both fixed lists and three keys for each question step: "PADS" gives
// "Q_PADS", "A_PADS_1" and "A_PADS_2", so the 11 steps add 33 keys. A new step needs only its name
// in kQuestionSteps, but then both catalogues must hold its three texts.
std::vector<std::string> RequiredKeys() {
  std::vector<std::string> keys = kSystemKeys;
  keys.insert(keys.end(), kCaptionKeys.begin(), kCaptionKeys.end());
  for (const std::string& step : kQuestionSteps) {
    keys.push_back("Q_" + step);
    keys.push_back("A_" + step + "_1");
    keys.push_back("A_" + step + "_2");
  }
  return keys;
}

// Drops revisions and texts, so two languages can be compared by key alone. The set is ordered,
// which lists failures alphabetically.
std::set<std::string> KeysOf(const aed::CatalogDictionary& dictionary) {
  std::set<std::string> keys;
  for (const auto& [key, entry] : dictionary) keys.insert(key);
  return keys;
}

// Copies the trimmed text into a string of its own, so the result stays valid whatever happens to
// the argument.
std::string Trimmed(const std::string& text) { return std::string(aed::TrimWhiteSpace(text)); }

// Both installed catalogues, read once per test while the log is captured.
class CatalogueFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is set before the back end is created, so nothing the back end reads can come
    // from another place.
    engine.readOnlyDataPath = AED360_ASSETS_DIR;
    backend = engine.CreateObject("CatalogBackend")->AddComponent<aed::SimpleKVPFileBackend>();
    languages = backend->getLanguages();
    // Sorting makes the comparison with {"en", "it"} independent of the order in which the back
    // end finds the files.
    std::sort(languages.begin(), languages.end());
    for (const std::string& language : languages) {
      std::optional<aed::CatalogDictionary> dictionary = backend->loadLanguage(language);
      // A fatal failure in SetUp makes GoogleTest skip the test body. It also keeps the next line
      // from dereferencing an empty optional.
      ASSERT_TRUE(dictionary.has_value()) << language;
      catalogues.emplace(language, std::move(*dictionary));
    }
  }

  // at() throws for a language that was not loaded, so the tests first check the number of
  // catalogues or the language's name.
  const aed::CatalogDictionary& Catalogue(const std::string& language) const { return catalogues.at(language); }

  // Declared before the engine, so capturing starts before the engine is built and ends after it
  // is destroyed. Messages logged during SetUp are therefore still here when a test body looks.
  eng::LogCapture log;
  eng::Engine engine;
  // Points to a component created through the engine; the fixture does not delete it.
  aed::SimpleKVPFileBackend* backend = nullptr;
  std::vector<std::string> languages;
  std::map<std::string, aed::CatalogDictionary> catalogues;
};

TEST_F(CatalogueFilesTest, BothLanguagesReadWithoutAnyComplaint) {
  EXPECT_EQ(languages, (std::vector<std::string>{"en", "it"}));
  // An entry of any level fails the test, not just errors. ADD_FAILURE does not stop the loop, so
  // one run shows every message with its level in front.
  for (const eng::LogEntry& entry : log.Entries()) ADD_FAILURE() << eng::LogLevelPrefix(entry.level) << entry.text;
}

// Compares in both directions, because each loop alone would miss keys that only the other
// language has. Reporting key by key names the exact gaps, where comparing the sets would print
// them whole.
TEST_F(CatalogueFilesTest, BothLanguagesHoldTheSameKeys) {
  ASSERT_EQ(catalogues.size(), 2u);
  const std::set<std::string> it = KeysOf(Catalogue("it"));
  const std::set<std::string> en = KeysOf(Catalogue("en"));
  for (const std::string& key : it)
    if (!en.contains(key)) ADD_FAILURE() << key << " is Italian only";
  for (const std::string& key : en)
    if (!it.contains(key)) ADD_FAILURE() << key << " is English only";
}

// Checks one direction only: a catalogue may hold more keys than the list. A key absent from both
// languages would pass the comparison of the two key sets, and is caught here.
TEST_F(CatalogueFilesTest, EveryKeyTheApplicationLooksUpIsPresent) {
  ASSERT_EQ(catalogues.size(), 2u);
  for (const auto& [language, dictionary] : catalogues)
    for (const std::string& key : RequiredKeys())
      EXPECT_TRUE(dictionary.contains(key)) << key << " missing in " << language;
}

TEST_F(CatalogueFilesTest, EveryValueIsARealText) {
  ASSERT_EQ(catalogues.size(), 2u);
  for (const auto& [language, dictionary] : catalogues) {
    for (const auto& [key, entry] : dictionary) {
      // Trimming comes first, so a value made only of white space counts as empty, and a key with
      // blanks around it still counts as equal to its key.
      const std::string shown = Trimmed(entry.value);
      EXPECT_FALSE(shown.empty()) << key << " is empty in " << language;
      // A value equal to its key would look like a missing translation.
      EXPECT_NE(shown, key) << language;
    }
  }
}

// Only the question and answer keys are compared; texts under other keys may be the same in both
// languages.
TEST_F(CatalogueFilesTest, QuestionsAndAnswersAreTranslated) {
  // An English text left in the Italian file (or the other way round) would
  // ask the trainee in the wrong language.
  ASSERT_EQ(catalogues.size(), 2u);
  for (const std::string& step : kQuestionSteps)
    for (const std::string& key : {"Q_" + step, "A_" + step + "_1", "A_" + step + "_2"}) {
      const auto it = Catalogue("it").find(key);
      const auto en = Catalogue("en").find(key);
      // Skipping keeps the end iterator from being dereferenced below.
      if (it == Catalogue("it").end() || en == Catalogue("en").end()) continue;  // reported above
      // Both sides are trimmed, so a copied text that differs only in the white space around it
      // still fails.
      EXPECT_NE(Trimmed(it->second.value), Trimmed(en->second.value)) << key;
    }
}

// Catches catalogues stored under each other's language code, which the comparison of keys cannot
// see because both hold the same ones.
TEST_F(CatalogueFilesTest, EachLanguageIsNamedInItsOwnWords) {
  for (const auto& [language, name] : {std::pair{"it", "Italiano"}, std::pair{"en", "English"}}) {
    ASSERT_TRUE(catalogues.contains(language));
    const auto found = Catalogue(language).find("P_LANGUAGE_NAME");
    ASSERT_NE(found, Catalogue(language).end()) << language;
    // The left side is a std::string, so this compares characters and not the pointer held in the
    // pair.
    EXPECT_EQ(Trimmed(found->second.value), name);
  }
}

TEST_F(CatalogueFilesTest, DisclaimerCarriesAWebLinkInBothLanguages) {
  // The whole address must become the link: punctuation right after it would be taken in.
  const std::string link = "<link=https://www.example.org/blsd><color=#12AD69>www.example.org/blsd</color></link>";
  for (const char* language : {"it", "en"}) {
    ASSERT_TRUE(catalogues.contains(language));
    const auto found = Catalogue(language).find("P_DISCLAIMER_TEXT");
    ASSERT_NE(found, Catalogue(language).end()) << language;
    // The colour must be the one written into the expected link above. Only the link is searched
    // for, so the wording around it is free to differ between the languages.
    const std::string shown = aed::MakeLink(Trimmed(found->second.value), "#12AD69");
    EXPECT_NE(shown.find(link), std::string::npos) << language << ": " << shown;
  }
}

}  // namespace
