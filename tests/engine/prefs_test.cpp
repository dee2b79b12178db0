// Covers src/engine/prefs.h.
#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "engine/files.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// ---- The contract both stores keep ----

template <typename Store>
class PrefsContractTest : public ::testing::Test {
 protected:
  // The branch is chosen at compile time because the two stores are constructed differently: only
  // the JSON store is given a path, and the branch not taken is not instantiated for the other
  // type.
  void SetUp() override {
    if constexpr (std::is_same_v<Store, eng::JsonFilePreferences>) {
      store_ = std::make_unique<Store>(dir_.At("prefs.json"));
    } else {
      store_ = std::make_unique<Store>();
    }
  }
  // Hands out the base interface, so the contract tests cannot lean on anything particular to one
  // store.
  eng::PreferencesStore& store() { return *store_; }

 private:
  testsupport::TempDir dir_{"prefs"};
  // Declared after dir_ so that the store is destroyed while its folder still exists.
  std::unique_ptr<eng::PreferencesStore> store_;
};

using StoreKinds = ::testing::Types<eng::MemoryPreferences, eng::JsonFilePreferences>;
// Each TYPED_TEST below runs once with the memory store and once with the JSON file store.
TYPED_TEST_SUITE(PrefsContractTest, StoreKinds);

TYPED_TEST(PrefsContractTest, GettersFallBackToTheDefaultForAbsentOrOtherKind) {
  // The fixture is a template that depends on the type parameter, so its members are found only
  // through this->.
  auto& s = this->store();
  EXPECT_FALSE(s.HasKey("k"));
  EXPECT_EQ(s.GetInt("k", 7), 7);
  EXPECT_EQ(s.GetFloat("k", 0.5f), 0.5f);
  EXPECT_EQ(s.GetString("k", "d"), "d");
  s.SetString("k", "text");
  EXPECT_TRUE(s.HasKey("k"));
  EXPECT_EQ(s.GetInt("k", 7), 7);
  EXPECT_EQ(s.GetFloat("k", 0.5f), 0.5f);
  EXPECT_EQ(s.GetString("k", "d"), "text");
}

// A key holds one kind of value at a time. After the int 3 is replaced by the float 0.25, GetInt
// no longer finds anything and returns its default of -1.
TYPED_TEST(PrefsContractTest, SettingOneKindRemovesTheOthers) {
  auto& s = this->store();
  s.SetInt("k", 3);
  s.SetFloat("k", 0.25f);
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_EQ(s.GetFloat("k"), 0.25f);
  s.SetString("k", "x");
  EXPECT_EQ(s.GetFloat("k", -1.0f), -1.0f);
  s.SetInt("k", 4);
  EXPECT_EQ(s.GetString("k", "none"), "none");
  EXPECT_EQ(s.GetInt("k"), 4);
}

TYPED_TEST(PrefsContractTest, DeleteKeyAndDeleteAll) {
  auto& s = this->store();
  s.SetInt("a", 1);
  s.SetFloat("b", 2.0f);
  s.SetString("c", "3");
  s.DeleteKey("a");
  s.DeleteKey("absent");
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.HasKey("b"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_FALSE(s.HasKey("c"));
}

// JSON has no notation for NaN or infinity and its text must be UTF-8. The memory store refuses
// the same values, so code behaves alike with either store. A refused call logs one error and
// leaves the earlier value in place: four calls, four entries.
TYPED_TEST(PrefsContractTest, RefusesWhatAFileCouldNotHold) {
  auto& s = this->store();
  s.SetFloat("vol", 0.5f);
  s.SetString("t", "ok");
  eng::LogCapture log;
  s.SetFloat("vol", std::numeric_limits<float>::quiet_NaN());
  s.SetFloat("vol", std::numeric_limits<float>::infinity());
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
  s.SetString("t", "bad \xC3\x28 utf8");
  s.SetInt("\xFF", 1);
  EXPECT_EQ(s.GetFloat("vol"), 0.5f);
  EXPECT_EQ(s.GetString("t"), "ok");
  EXPECT_FALSE(s.HasKey("\xFF"));
  EXPECT_EQ(log.Entries().size(), 4u);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.level, eng::LogLevel::Error) << e.text;
}

// ---- The JSON file ----

class JsonPrefsTest : public ::testing::Test {
 protected:
  // Binary mode keeps the bytes exactly as given, which the comparisons with the .bad copy rely
  // on.
  void Put(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
  std::string FileText() const { return eng::ReadTextFile(path).value_or("<missing>"); }

  testsupport::TempDir dir{"prefs"};
  std::string path = dir.At("prefs.json");
};

TEST_F(JsonPrefsTest, EveryChangeIsOnDiskAtOnceWithoutSave) {
  eng::JsonFilePreferences writer(path);
  EXPECT_FALSE(eng::FileExists(path));  // nothing to write yet
  writer.SetInt("language", 1);
  writer.SetString("LastUpdate", "23/12/2024 10:00:00");
  // A second store reads the file while the writer is still alive and has not called Save, so the
  // value can only have come from the write made by SetInt.
  EXPECT_EQ(eng::JsonFilePreferences(path).GetInt("language", -1), 1);
  writer.DeleteKey("language");
  eng::JsonFilePreferences reader(path);
  EXPECT_FALSE(reader.HasKey("language"));
  EXPECT_EQ(reader.GetString("LastUpdate"), "23/12/2024 10:00:00");
  EXPECT_EQ(eng::ListFiles(dir.str()), std::vector<std::string>{"prefs.json"});  // no temporary left
}

TEST_F(JsonPrefsTest, FileHasThreeSectionsAndReadableFloats) {
  eng::JsonFilePreferences s(path);
  s.SetInt("Gyro", 1);
  s.SetFloat("AudioSettings_VolumeSFX", 0.7f);
  s.SetString("LastUpdate", "x");
  const std::string text = FileText();
  EXPECT_NE(text.find("\"int\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"float\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"string\""), std::string::npos) << text;
  EXPECT_NE(text.find("0.7"), std::string::npos) << text;
  // 0.7f widened to a double is about 0.69999999, so finding 0.699 would mean the float was
  // written with a double's digits.
  EXPECT_EQ(text.find("0.699"), std::string::npos) << text;
}

TEST_F(JsonPrefsTest, ValuesSurviveAReloadBitForBit) {
  const float floats[] = {0.7f,
                          0.8f,
                          0.1f,
                          -0.0f,
                          7.038531e-26f,  // its shortest text reads back as a neighbour
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          16777216.0f};
  const int ints[] = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  const std::string texts[] = {"", "quote \" backslash \\ newline \n tab \t", "città ✓ 😀",
                               std::string("nul\0inside", 10)};
  {
    eng::JsonFilePreferences s(path);
    for (size_t i = 0; i < std::size(floats); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) s.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(texts); ++i) s.SetString("s" + std::to_string(i), texts[i]);
    s.SetInt("key with \"quotes\" and ü", 5);
  }
  eng::LogCapture log;
  eng::JsonFilePreferences s(path);
  // Nothing logged means that the reloading store accepted the whole file.
  EXPECT_TRUE(log.Entries().empty());
  // The bits are compared because -0.0f equals 0.0f under ==. The default of 1.0f is not among the
  // stored values, so a lost key cannot pass unnoticed.
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(s.GetFloat("f" + std::to_string(i), 1.0f)), std::bit_cast<uint32_t>(floats[i]))
        << floats[i];
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(s.GetInt("i" + std::to_string(i), 9), ints[i]);
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(s.GetString("s" + std::to_string(i)), texts[i]);
  EXPECT_EQ(s.GetInt("key with \"quotes\" and ü"), 5);
}

// A missing section counts as empty, not as damage, and a whole number in the float section is
// read as a float. The file therefore stays where it is and no .bad copy appears.
TEST_F(JsonPrefsTest, ReadsHandWrittenFilesWithMissingSections) {
  Put(R"({"int": {"Gyro": 5}, "float": {"AudioSettings_VolumeMusic": 1}})");
  eng::JsonFilePreferences s(path);
  EXPECT_EQ(s.GetInt("Gyro"), 5);
  EXPECT_EQ(s.GetFloat("AudioSettings_VolumeMusic"), 1.0f);
  EXPECT_TRUE(eng::FileExists(path));
  EXPECT_FALSE(eng::FileExists(path + ".bad"));
}

// Reading is all or nothing: one bad entry rejects the whole file, even where other parts are
// readable. Each case must give exactly one error naming the path and leave the original bytes
// under .bad, with the path itself free for the next write.
TEST_F(JsonPrefsTest, DamagedFileIsLoggedKeptAsideAndTheStoreStartsEmpty) {
  // The number cases each pass a limit: 3000000000 is above the int maximum of 2147483647, 1e300
  // is above the float maximum of about 3.4e38, and 1e400 is above the double maximum of about
  // 1.8e308.
  const char* damaged[] = {
      "",                                            // empty
      "{\"int\": {\"a\": 1}",                        // cut short
      "not json at all",                             //
      "[1, 2]",                                      // top level not an object
      R"({"int": [1]})",                             // section not an object
      R"({"int": {"a": 1.5}})",                      // float in the int section
      R"({"int": {"a": 3000000000}})",               // beyond 32 bits
      R"({"int": {"a": "1"}})",                      // text in the int section
      R"({"float": {"a": "0.5"}})",                  // text in the float section
      R"({"float": {"a": 1e300}})",                  // beyond 32-bit float
      R"({"float": {"a": 1e400}})",                  // beyond a double
      R"({"int": {"a": -1e400}})",                   //
      "1e400",                                       // a bare number beyond a double
      R"({"string": {"a": 5}})",                     // number in the string section
      R"({"int": {"a": 1}, "string": {"a": "x"}})",  // one key, two kinds
      "{\"string\": {\"a\": \"\xC3\x28\"}}",         // not UTF-8
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // Clears the copy from the previous round; otherwise this one would be kept under the next
    // numbered name and the check on .bad would read the older text.
    fs::remove(path + ".bad");
    Put(text);
    eng::LogCapture log;
    eng::JsonFilePreferences s(path);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, eng::LogLevel::Error);
    EXPECT_NE(log.Entries()[0].text.find(path), std::string::npos) << log.Entries()[0].text;
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(eng::ReadTextFile(path + ".bad"), text);
    EXPECT_FALSE(eng::FileExists(path));
    // The store works on and writes a sound file again.
    s.SetInt("a", 2);
    EXPECT_EQ(eng::JsonFilePreferences(path).GetInt("a"), 2);
  }
}

TEST_F(JsonPrefsTest, EachDamageIsKeptApartFromTheEarlierOnes) {
  const std::vector<std::string> damages = {"first damage", "1e400", "{\"int\": [3]}"};
  for (const std::string& text : damages) {
    Put(text);
    eng::JsonFilePreferences s(path);
    s.SetInt("a", 1);  // a sound file again, until the next damage
  }
  EXPECT_EQ(eng::ReadTextFile(path + ".bad"), damages[0]);
  EXPECT_EQ(eng::ReadTextFile(path + ".bad.2"), damages[1]);
  EXPECT_EQ(eng::ReadTextFile(path + ".bad.3"), damages[2]);
  EXPECT_EQ(eng::JsonFilePreferences(path).GetInt("a"), 1);
}

TEST_F(JsonPrefsTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
  Put("garbage");
  // Folders block every name the file could be kept under.
  fs::create_directories(path + ".bad/occupied");
  // Together with .bad these block 99 names, after which the store has to give up moving the file.
  for (int n = 2; n <= 99; ++n) fs::create_directories(path + ".bad." + std::to_string(n));
  eng::LogCapture log;
  eng::JsonFilePreferences s(path);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, path));
  s.SetInt("a", 1);
  s.Save();
  // The store goes on in memory only. Neither SetInt nor Save may write, because the damaged file
  // is still at the path and would be lost.
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_EQ(FileText(), "garbage");
}

TEST_F(JsonPrefsTest, WriteFailureIsLoggedAndValuesKeepWorking) {
  // The prefs folder cannot be made: a plain file stands where it should be.
  std::ofstream(dir.At("blocked")) << "x";
  const std::string blocked = dir.At("blocked/prefs.json");
  eng::LogCapture log;
  eng::JsonFilePreferences s(blocked);
  // Setters write to disk at once, so the failure already happens here. It must end in the log and
  // not reach the caller as an exception.
  EXPECT_NO_THROW(s.SetFloat("AudioSettings_VolumeMusic", 0.3f));
  EXPECT_NO_THROW(s.Save());
  EXPECT_EQ(s.GetFloat("AudioSettings_VolumeMusic"), 0.3f);
  // One message comes from the setter's own write and one from Save.
  ASSERT_EQ(log.Count("cannot save"), 2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, blocked));
}

TEST_F(JsonPrefsTest, CreatesTheMissingParentFolder) {
  const std::string nested = dir.At("config/aed360/prefs.json");
  eng::JsonFilePreferences(nested).SetInt("language", 0);
  // The first store is gone by now, so the key is read from disk. HasKey is asked because a stored
  // 0 could be mistaken for a default.
  EXPECT_TRUE(eng::JsonFilePreferences(nested).HasKey("language"));
}

TEST_F(JsonPrefsTest, DeleteAllLeavesAnEmptyButSoundFile) {
  eng::JsonFilePreferences s(path);
  s.SetInt("a", 1);
  s.DeleteAll();
  // Begins only after DeleteAll, so it hears just the reload. An empty file would be logged as
  // damage, so a silent log shows that valid JSON was left behind.
  eng::LogCapture log;
  EXPECT_FALSE(eng::JsonFilePreferences(path).HasKey("a"));
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
