// Covers src/catalog/catalog_file_format.cpp, src/catalog/simple_kvp_file_backend.cpp.
#include <filesystem>

#include "catalog_test_support.h"
#include "engine/files.h"

namespace aedtest {
namespace {

// Expected entries are written as a key with its revision and text. A case with a logged text must
// cause exactly that one message.
struct ReadCase {
  const char* name;
  std::string text;
  Entries expected;
  const char* logged;  // a warning or error the case must log; nullptr: none at all
};

// The cases spell out the format. A line starting with #!! opens an entry with a key and an
// optional revision, 0 if there is none, and the lines up to the next key line are its text. Lines
// starting with ## are dropped even inside a text. The line end before the next key is not part of
// the value, while empty lines between text lines are. A bad revision costs only the number, but a
// missing key costs the whole entry.
const ReadCase kReadCases[] = {
    {"empty text", "", {}, nullptr},
    {"header only", "## Catalogue language file ##\n", {}, nullptr},
    {"key without revision", "#!! K\nv\n", {{"K", {0, "v"}}}, nullptr},
    {"revision and a further word", "#!! K 7 extra\nv\n", {{"K", {7, "v"}}}, nullptr},
    {"signed revisions", "#!! A -3\na\n#!! B +4\nb\n", {{"A", {-3, "a"}}, {"B", {4, "b"}}}, nullptr},
    {"empty middle line kept", "#!! K 1\nfirst\n\nthird\n", {{"K", {1, "first\n\nthird"}}}, nullptr},
    {"empty lines before the text dropped", "#!! K 1\n\n\nvalue\n", {{"K", {1, "value"}}}, nullptr},
    {"value stored untrimmed", "#!! K\n  padded \t\n", {{"K", {0, "  padded \t"}}}, nullptr},
    {"comment inside a value", "#!! K\na\n## note\nb\n", {{"K", {0, "a\nb"}}}, nullptr},
    {"crlf line ends", "## h\r\n#!! K 3\r\none\r\ntwo\r\n", {{"K", {3, "one\ntwo"}}}, nullptr},
    {"cr line ends", "## h\r#!! K 3\rone\rtwo\r", {{"K", {3, "one\ntwo"}}}, nullptr},
    {"byte-order mark before a key line", "\xEF\xBB\xBF#!! K 1\nv\n", {{"K", {1, "v"}}}, nullptr},
    {"white space runs in a key line", "#!!   K  5\t \nv\n", {{"K", {5, "v"}}}, nullptr},
    {"no final line end", "#!! A 1\na\n#!! B 2\nb", {{"A", {1, "a"}}, {"B", {2, "b"}}}, nullptr},
    {"later duplicate wins", "#!! K 1\nold\n#!! K 2\nnew\n", {{"K", {2, "new"}}}, "key K appears again"},
    {"revision not a number",
     "#!! K x1\nv\n#!! L 2\nw\n",
     {{"K", {0, "v"}}, {"L", {2, "w"}}},
     "line 1: the revision \"x1\" of key K is not a whole number"},
    {"revision out of range", "#!! K 2147483648\nv\n", {{"K", {0, "v"}}}, "is not a whole number"},
    {"text before the first key", "stray\n#!! K 1\nv\n", {{"K", {1, "v"}}}, "line 1: text outside any entry"},
    {"key line without a key",
     "#!! K 1\nv\n#!!  \nlost\n#!! L 2\nw\n",
     {{"K", {1, "v"}}, {"L", {2, "w"}}},
     "line 3: a key line without a key"},
};

class CatalogFileReadTest : public CatalogTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CatalogFileReadTest, ReadsTextResource) {
  const ReadCase& c = GetParam();
  aed::SimpleKVPFileBackend* backend = AddBackend();
  // The other language comes first, so a back end that took the first resource instead of the one
  // asked for would be caught.
  backend->catalogFiles = {{"xx", "#!! OTHER\nnot this one\n"}, {"en", c.text}};
  auto dictionary = backend->loadLanguage("en");
  ASSERT_TRUE(dictionary.has_value());
  EXPECT_EQ(ToEntries(*dictionary), c.expected);
  if (c.logged) {
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(c.logged)) << "missing log line: " << c.logged;
  } else {
    // The message reads front() only when the check fails, and then the log holds at least one
    // entry.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogFileReadTest, ::testing::ValuesIn(kReadCases), [](const auto& info) {
  std::string n = info.param.name;
  // Test names may hold only letters, digits and underscores, so the blanks and hyphens of the
  // case names are replaced. The cast keeps isalnum defined for characters with a negative value.
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

// A file for de lies on disk, yet it is neither listed nor read: once there are text resources,
// the folder is ignored. The languages keep the order of the resources, which is not alphabetical
// here.
TEST_F(CatalogTest, TextResourcesAreTheOnlySourceWhenPresent) {
  dataDir.Put("Languages/de.txt", "#!! K\ndisk\n");
  aed::SimpleKVPFileBackend* backend = AddBackend();
  backend->catalogFiles = {{"it", "#!! K\nciao\n"}, {"en", "#!! K\nhello\n"}};
  EXPECT_EQ(backend->getLanguages(), (std::vector<std::string>{"it", "en"}));
  EXPECT_TRUE(backend->haveCatalogs());

  // A language without its resource is logged and comes back empty.
  auto missing = backend->loadLanguage("de");
  // A missing resource gives an empty dictionary, whereas a missing plain file gives no dictionary
  // at all, as MissingFoldersAndFiles shows.
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(missing->empty());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CM: catalogue file not found"));
}

// Without text resources the back end turns to the Languages folder, where each file name without
// its ending is a language.
TEST_F(CatalogTest, PlainFilesListedAndReadWithMarkAndCrlf) {
  std::filesystem::copy(FixturePath("Languages"), dataDir.At("Languages"));
  aed::SimpleKVPFileBackend* backend = AddBackend();
  EXPECT_EQ(backend->getLanguages(), (std::vector<std::string>{"en", "it"}));

  auto en = backend->loadLanguage("en");
  ASSERT_TRUE(en.has_value());
  EXPECT_EQ(ToEntries(*en), (Entries{{"P_SLASH_START", {2, "Start"}}, {"TWO_LINES", {0, "First line\n\nThird line"}}}));
  EXPECT_EQ(ToEntries(*backend->loadLanguage("it")), (Entries{{"P_SLASH_START", {3, "Inizia"}}}));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CatalogTest, MissingFoldersAndFiles) {
  aed::SimpleKVPFileBackend* backend = AddBackend();
  // No catalogue folder inside the read-only data: reported, nothing listed.
  EXPECT_TRUE(backend->getLanguages().empty());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CM: catalogue folder not found"));
  EXPECT_FALSE(backend->haveCatalogs());

  // The folder exists from here on, so the failure for fr is about the single file and has a
  // message of its own.
  dataDir.Put("Languages/en.txt", "#!! K\nv\n");
  EXPECT_FALSE(backend->loadLanguage("fr").has_value());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CM: cannot read the catalogue file"));
  // A name that would reach outside the folder is never opened.
  dataDir.Put("secret.txt", "#!! K\nsecret\n");
  // The file put just above would be found and read if the name were simply joined to the folder,
  // so an empty answer proves that the name itself was refused.
  EXPECT_FALSE(backend->loadLanguage("../secret").has_value());

  // No read-only data folder at all (a platform without plain files): silently empty.
  log.Clear();
  // The log was cleared first because the steps above left errors in it, and this case must add
  // none.
  engine.readOnlyDataPath = dataDir.At("absent");
  EXPECT_TRUE(backend->getLanguages().empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CatalogTest, SaveWritesSortedFileThatReadsBackExactly) {
  // The folder has to be made by the test, since saving does not create it.
  std::filesystem::create_directories(dataDir.At("Languages"));
  const Entries entries = {
      {"b_multi", {3, "one\n\nthree"}},
      {"A", {-1, "  spaced  "}},
      {"empty", {0, ""}},
      {"trailing", {2, "ends with a line feed\n"}},
      {"utf8", {5, "Perché è così"}},
  };
  aed::SimpleKVPFileBackend* backend = AddBackend();
  ASSERT_TRUE(backend->saveLanguage("en", ToDictionary(entries)));

  // Keys are sorted by character code, so A comes before b_multi. Each text gets one line end of
  // its own, and reading takes off just that one: a value ending in a line feed is written with
  // two and comes back with one, and the empty value is a single empty line.
  EXPECT_EQ(dataDir.Read("Languages/en.txt"),
            "## Catalogue language file ##\n"
            "#!! A -1\n  spaced  \n"
            "#!! b_multi 3\none\n\nthree\n"
            "#!! empty 0\n\n"
            "#!! trailing 2\nends with a line feed\n\n"
            "#!! utf8 5\nPerché è così\n");
  // Saving only writes the file; the dictionaries shared through the manager stay untouched.
  EXPECT_EQ(aed::CatalogManager::dictionaries().size(), 0u);
  EXPECT_EQ(ToEntries(*backend->loadLanguage("en")), entries);
  // The folder holds nothing but the finished file, so no temporary file may stay behind.
  EXPECT_EQ(eng::ListFiles(dataDir.At("Languages")), std::vector<std::string>{"en.txt"});
  EXPECT_TRUE(log.Entries().empty());
}

// Each case would change its meaning when read again. The key "two words" would become the key two
// with a bad revision, a text line starting with ## would vanish as a comment, and one starting
// with #!! would open a new entry. The last case uses a carriage return because reading takes that
// as a line end too.
TEST_F(CatalogTest, SaveRefusesWhatWouldNotReadBackAndKeepsTheOldFile) {
  dataDir.Put("Languages/en.txt", "#!! K 1\nkept\n");
  aed::SimpleKVPFileBackend* backend = AddBackend();
  const struct {
    Entries entries;
    const char* why;
  } cases[] = {
      {{{"two words", {0, "v"}}}, "holds white space"},
      {{{"K", {0, "first\n## not a comment"}}}, "starts with a marker"},
      {{{"K", {0, "first\r#!! NOT_A_KEY"}}}, "starts with a marker"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so a message from the one before cannot satisfy the check.
    log.Clear();
    EXPECT_FALSE(backend->saveLanguage("en", ToDictionary(c.entries)));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.why)) << c.why;
    EXPECT_EQ(dataDir.Read("Languages/en.txt"), "#!! K 1\nkept\n");
  }
  // An empty dictionary holds nothing to object to, so the refusal can only come from the name.
  // The next line looks where that name would have led, one level above Languages.
  EXPECT_FALSE(backend->saveLanguage("../en", {}));
  EXPECT_FALSE(std::filesystem::exists(dataDir.At("en.txt")));
}

TEST_F(CatalogTest, SaveNeverCreatesTheCatalogueFolder) {
  aed::SimpleKVPFileBackend* backend = AddBackend();
  EXPECT_FALSE(backend->saveLanguage("en", ToDictionary({{"K", {0, "v"}}})));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "CM: cannot save the catalogue file"));
  EXPECT_FALSE(std::filesystem::exists(dataDir.At("Languages")));
}

}  // namespace
}  // namespace aedtest
