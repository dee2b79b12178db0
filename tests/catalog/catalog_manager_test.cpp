// Covers src/catalog/catalog_manager.cpp, src/catalog/catalog.cpp, src/catalog/catalog_extension_methods.cpp,
// src/catalog/catalog_utils.cpp.
#include <filesystem>

#include "catalog/catalog.h"
#include "catalog/catalog_extension_methods.h"
#include "catalog/catalog_utils.h"
#include "catalog_test_support.h"

namespace aedtest {
namespace {

using aed::CatalogManager;

// The English greeting has blanks, a tab and an empty line around it, so trimming shows in
// lookups. ONLY_EN is left out of the Italian text to give the tests a key with no translation.
const std::string kEnglish =
    "## Catalogue language file ##\n#!! HELLO 1\n  Hello there \t\n\n#!! ONLY_EN 1\nEnglish only\n";
const std::string kItalian = "## Catalogue language file ##\n#!! HELLO 2\nCiao\n";

class CatalogManagerTest : public CatalogTest {
 protected:
  // The languages come from memory and Italian is listed first, so the tests can tell the listed
  // order from the current language, which starts as English. The back end is kept so that a test
  // can swap the texts and load again.
  CatalogManager* AddResourceManager() {
    backend = AddBackend();
    backend->catalogFiles = {{"it", kItalian}, {"en", kEnglish}};
    return AddManager(backend);
  }
  aed::SimpleKVPFileBackend* backend = nullptr;
};

// Languages listed by the back end; "broken" cannot be read.
class PartlyFailingBackend : public aed::ICatalogBackend {
 public:
  // The unreadable language stands between the two good ones, so reaching aa proves that loading
  // went on. The order is not alphabetical, which shows that it is kept.
  std::vector<std::string> getLanguages() override { return {"zz", "broken", "aa"}; }
  std::optional<aed::CatalogDictionary> loadLanguage(const std::string& language) override {
    if (language == "broken") return std::nullopt;
    return aedtest::ToDictionary({{"K", {0, language + " text"}}});
  }
};

TEST_F(CatalogManagerTest, LookupsTrimAndFallBackToTheKey) {
  // Before any language is current, single-key lookups answer with the key.
  EXPECT_EQ(CatalogManager::gs("HELLO"), "HELLO");

  AddResourceManager();
  EXPECT_EQ(CatalogManager::currentLanguage(), "en");
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Hello there");
  EXPECT_EQ(CatalogManager::gs("HELLO", "it"), "Ciao");
  EXPECT_TRUE(CatalogManager::CheckKey("HELLO"));
  // Keys are case-sensitive.
  EXPECT_FALSE(CatalogManager::CheckKey("hello"));

  // Missing keys and languages come back exactly as asked, with nothing logged.
  EXPECT_EQ(CatalogManager::gs(" NO_SUCH_KEY "), " NO_SUCH_KEY ");
  EXPECT_EQ(CatalogManager::gs("ONLY_EN", "it"), "ONLY_EN");
  EXPECT_EQ(CatalogManager::gs("HELLO", "fr"), "HELLO");
  EXPECT_EQ(CatalogManager::gs("hello"), "hello");
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(aed::CatalogExtensionMethods::translate("HELLO"), "Hello there");
  EXPECT_EQ(aed::CatalogExtensionMethods::translate("HELLO", "it"), "Ciao");
}

TEST_F(CatalogManagerTest, SwitchingLanguage) {
  CatalogManager* manager = AddResourceManager();
  EXPECT_EQ(manager->GetLanguages(), (std::vector<std::string>{"it", "en"}));
  manager->SetLanguage("it");
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Ciao");
  EXPECT_EQ(CatalogManager::gs("HELLO", "en"), "Hello there");

  // English is chosen again so that the dictionary in use before the failed switch is known.
  // Switching to fr changes the name of the current language but leaves that dictionary in place,
  // which is why the greeting is still English.
  manager->SetLanguage("en");
  manager->SetLanguage("fr");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Can't find language fr"));
  EXPECT_EQ(CatalogManager::currentLanguage(), "fr");
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Hello there");
}

// Nothing here provides en, so making it current only warns; lookups that name their language work
// all the same.
TEST_F(CatalogManagerTest, ReloadKeepsTheOrderAndGoesOnPastAnUnreadableLanguage) {
  auto* failing = engine.CreateObject("Backend")->AddComponent<PartlyFailingBackend>();
  CatalogManager* manager = AddManager(failing);
  EXPECT_EQ(manager->GetLanguages(), (std::vector<std::string>{"zz", "aa"}));
  EXPECT_EQ(CatalogManager::gs("K", "aa"), "aa text");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Can't find language en"));
}

TEST_F(CatalogManagerTest, ReloadShowsNewTextsInTheCurrentLanguage) {
  CatalogManager* manager = AddResourceManager();
  manager->SetLanguage("it");
  // The reload replaces the whole set: English is gone from the list, and the current texts are
  // taken from the new Italian dictionary, not from the old one.
  backend->catalogFiles = {{"it", "#!! HELLO 3\nSalve\n"}};
  manager->LoadCatalogs();
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Salve");
  EXPECT_EQ(manager->GetLanguages(), std::vector<std::string>{"it"});

  // A language gone from the reload keeps showing what it had.
  manager->SetLanguage("fr");
  backend->catalogFiles = {{"en", kEnglish}};
  manager->LoadCatalogs();
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Salve");
}

TEST_F(CatalogManagerTest, NoBackEndKeepsWhatWasLoaded) {
  CatalogManager* manager = AddResourceManager();
  // Loading without a back end logs an error and leaves the loaded languages alone; saving just
  // answers false.
  manager->defaultCatalogBackend.reset();
  manager->LoadCatalogs();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CM: no catalogue back end"));
  EXPECT_EQ(manager->GetLanguages().size(), 2u);
  EXPECT_TRUE(manager->haveCatalogs());
  EXPECT_FALSE(manager->SaveCatalogs());
}

// An inactive manager is passed over, so the second one is found although the first still exists.
TEST_F(CatalogManagerTest, InstanceIsTheLiveActiveManager) {
  EXPECT_EQ(CatalogManager::Instance(), nullptr);
  CatalogManager* first = AddResourceManager();
  first->object().SetActive(false);
  CatalogManager* second = AddManager(backend, "Second");
  EXPECT_EQ(CatalogManager::Instance(), second);

  // Destroying counts at once: the first manager must be found before the next frame as well as
  // after it.
  engine.Destroy(&second->object());
  first->object().SetActive(true);
  EXPECT_EQ(CatalogManager::Instance(), first);
  engine.Tick(0.02);
  EXPECT_EQ(CatalogManager::Instance(), first);
}

// The chosen language belongs to the class and not to one manager, so it outlives the first
// manager. The new one loads the texts afresh, which the changed greeting proves.
TEST_F(CatalogManagerTest, ManagerOfALaterSceneKeepsTheChosenLanguage) {
  CatalogManager* manager = AddResourceManager();
  manager->SetLanguage("it");
  engine.Destroy(&manager->object());
  engine.Tick(0.02);
  backend->catalogFiles = {{"it", "#!! HELLO 3\nSalve\n"}, {"en", kEnglish}};
  AddManager(backend, "NextSceneCatalog");
  EXPECT_EQ(CatalogManager::currentLanguage(), "it");
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Salve");
}

TEST_F(CatalogManagerTest, EditingKeepsRevisionsOfUnchangedTexts) {
  CatalogManager* manager = AddResourceManager();
  manager->activeRevision = 9;
  // No dictionary exists for fr, so nothing is changed and the answer is 0.
  EXPECT_EQ(manager->InsertOrModifyKEY("HELLO", "x", "fr"), 0);

  // Entering the same text again still returns 1 but keeps revision 2. Only a different text or a
  // new key gets the active revision, 9 here.
  EXPECT_EQ(manager->InsertOrModifyKEY("HELLO", "Ciao", "it"), 1);
  EXPECT_EQ(CatalogManager::dictionaries().Find("it")->at("HELLO").rev, 2);
  EXPECT_EQ(manager->InsertOrModifyKEY("HELLO", "Buongiorno", "it"), 1);
  EXPECT_EQ(CatalogManager::dictionaries().Find("it")->at("HELLO").rev, 9);
  EXPECT_EQ(CatalogManager::gs("HELLO", "it"), "Buongiorno");
  EXPECT_EQ(manager->InsertOrModifyKEY("NEW", "Nuovo", "it"), 1);
  EXPECT_EQ(CatalogManager::dictionaries().Find("it")->at("NEW").rev, 9);

  // The current dictionary is the edited one.
  EXPECT_EQ(manager->InsertOrModifyKEY("HELLO", "Hi", "en"), 1);
  EXPECT_EQ(CatalogManager::gs("HELLO"), "Hi");

  // AddKey fills in a key only where it is missing: Italian gets the text, while English keeps its
  // own text and revision.
  EXPECT_EQ(manager->AddKey("ONLY_EN", "Solo inglese"), 1);
  EXPECT_EQ(CatalogManager::gs("ONLY_EN", "it"), "Solo inglese");
  EXPECT_EQ(CatalogManager::gs("ONLY_EN", "en"), "English only");
  EXPECT_EQ(CatalogManager::dictionaries().Find("en")->at("ONLY_EN").rev, 1);
}

TEST_F(CatalogManagerTest, SaveAndReloadFromPlainFiles) {
  dataDir.Put("Languages/en.txt", kEnglish);
  dataDir.Put("Languages/it.txt", kItalian);
  CatalogManager* manager = AddManager(AddBackend());
  manager->activeRevision = 4;
  manager->AddKey("ADDED", "line one\nline two");
  ASSERT_TRUE(manager->SaveCatalogs());
  // The new key carries the active revision 4 and sorts before HELLO, whose revision stays at 2.
  EXPECT_EQ(dataDir.Read("Languages/it.txt"),
            "## Catalogue language file ##\n#!! ADDED 4\nline one\nline two\n#!! HELLO 2\nCiao\n");

  const Entries savedEn = ToEntries(*CatalogManager::dictionaries().Find("en"));
  // Drops the dictionaries held by the class, so the comparison below can only succeed with what
  // the files contain.
  CatalogManager::ResetClassState();
  manager->LoadCatalogs();
  EXPECT_EQ(ToEntries(*CatalogManager::dictionaries().Find("en")), savedEn);
  // The last entry of a file reads back as written, so re-entering it is no change.
  manager->activeRevision = 5;
  // If reading left a stray line end on the text, it would count as changed and take revision 5
  // instead of keeping 2.
  manager->InsertOrModifyKEY("HELLO", "Ciao", "it");
  EXPECT_EQ(CatalogManager::dictionaries().Find("it")->at("HELLO").rev, 2);
}

TEST_F(CatalogManagerTest, DefaultEmptyCatalog) {
  // The folder is there but empty, so there is no catalogue yet and a place to write one.
  std::filesystem::create_directories(dataDir.At("Languages"));
  CatalogManager* manager = AddManager(AddBackend());
  EXPECT_FALSE(manager->haveCatalogs());
  ASSERT_TRUE(manager->createDefaultEmptyCatalog());
  EXPECT_EQ(dataDir.Read("Languages/en.txt"), "## Catalogue language file ##\n");
  EXPECT_EQ(manager->GetLanguages(), std::vector<std::string>{"en"});

  // The second call must not wipe what was entered meanwhile: it writes the loaded entry out, with
  // revision 0 because no active revision was set.
  manager->AddKey("K", "v");
  ASSERT_TRUE(manager->createDefaultEmptyCatalog());
  EXPECT_EQ(dataDir.Read("Languages/en.txt"), "## Catalogue language file ##\n#!! K 0\nv\n");
}

// The language passed to GetString does not decide the result: asked for it, the answer is
// English, and asked for en, it is Italian once the source says so.
TEST_F(CatalogManagerTest, GetStringUsesTheApplicationLanguage) {
  AddResourceManager();
  EXPECT_EQ(aed::Catalog::GetString("HELLO", "it"), "Hello there");
  aed::Catalog::currentLanguageSource = [] { return std::string("it"); };
  EXPECT_EQ(aed::Catalog::GetString("HELLO", "en"), "Ciao");
  // The source is static, so it is taken away again to keep later tests from running in Italian.
  aed::Catalog::currentLanguageSource = nullptr;
}

// A component that declares its catalogue keys.
class Caption : public eng::Component, public aed::ICatalogKeyFields {
 public:
  std::string id = "HEL";
  std::optional<std::string> unset;
  std::vector<aed::CatKEY> CatKeys() const override {
    // Each pair names a field and a suffix that is added to the field's value: HEL and LO make
    // HELLO. A field without a value and a name that CatalogKeyFields does not offer give no
    // entry.
    return {{"id", "LO"}, {"unset", "_X"}, {"nonexistent", ""}, {"id", "_MISSING"}};
  }
  // Passes on the values as they are at the time of the call, so a changed id shows up in the
  // keys.
  std::vector<aed::CatalogKeyField> CatalogKeyFields() const override { return {{"id", id}, {"unset", unset}}; }
};
// Declares no keys, so the object also has a component that must be skipped.
class Plain : public eng::Component {};

TEST_F(CatalogManagerTest, CatalogInfoOfAnObject) {
  CatalogManager* manager = AddResourceManager();
  manager->SetLanguage("it");
  eng::Object* go = engine.CreateObject("Label");
  go->AddComponent<Plain>();
  go->AddComponent<Caption>();
  go->AddComponent<Caption>()->id = "ONLY_EN";

  const std::vector<aed::CatalogInfo> infos = aed::CatalogUtils::getCatalogInfo(*go);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& info : infos) got.emplace_back(info.catalogKey, info.value);
  // Entries follow the order of the components and, within each, the order of CatKeys. Two
  // captions with two usable pairs each make four. A key without a translation has itself as its
  // value, so ONLY_EN and LO show up as ONLY_ENLO twice.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"HELLO", "Ciao"},
                                                                   {"HEL_MISSING", "HEL_MISSING"},
                                                                   {"ONLY_ENLO", "ONLY_ENLO"},
                                                                   {"ONLY_EN_MISSING", "ONLY_EN_MISSING"}}));
}

}  // namespace
}  // namespace aedtest
