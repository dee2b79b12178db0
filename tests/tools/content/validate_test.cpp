// Covers tools/content/validate.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/zip/zip_writer.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

// Runs the content tool's validate command on prepared folders and compares its exit status and
// printed lines with what is expected. The suite makes one sampled entry and its configuration
// once and shares them; tests only read the sample, and build faulty content in folders of their
// own. The exit status separates three outcomes: 0 for no findings, 1 for mistakes in the content,
// 2 when the folder or configuration cannot be used.
constexpr const char* kStem = "Pediatrico_Physio_it";

// The text is joined without escaping, so arguments must not contain quotes or backslashes. All
// four file names derive from the stem: "Clip4" gives Clip4.mp4, Clip4_bookmarks.txt,
// Clip4_poi.txt and Clip4.zip.
std::string Entry(const std::string& stem, const char* scenario, const char* dae, const char* language) {
  return "{\"videoName_url\": \"" + stem + ".mp4\", \"bookmarkname_url\": \"" + stem +
         "_bookmarks.txt\", \"bookPOIName_url\": \"" + stem + "_poi.txt\", \"bundleName_url\": \"" + stem +
         ".zip\", \"scenario\": \"" + scenario + "\", \"dae\": \"" + dae + "\", \"language\": \"" + language + "\"}";
}

// The newline after the last line adds no empty entry, and empty text gives no lines, so the size
// equals the number of reports.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One sampled entry, made once: the clean content every case starts from.
class ValidateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample = new testsupport::TempDir("validate-sample");
    // The result is kept instead of checked here; SetUp asserts on it, so every test fails with
    // the tool's own error text if sampling did not work. The 3 second duration is what later
    // places times such as 9.5 s outside the video.
    made = new testsupport::ProcessResult(
        testsupport::RunProcess({tooltest::ToolPath(), "sample", sample->str(), "--only", kStem, "--duration", "3"}));
    configs = new testsupport::TempDir("validate-config");
    configs->Put("config.json", "{\"DBvideo\": [" + Entry(kStem, "Pediatrico", "Physio", "it") + "]}");
  }
  static void TearDownTestSuite() {
    delete made;
    delete sample;
    delete configs;
  }
  void SetUp() override { ASSERT_EQ(made->status, 0) << made->err; }

  static testsupport::ProcessResult Validate(const std::string& dir, const std::string& config) {
    return testsupport::RunProcess({tooltest::ToolPath(), "validate", dir, "--config", config});
  }

  // These are pointers so that the folders are made and removed with the suite, not at program
  // start and exit.
  static testsupport::TempDir* sample;
  static testsupport::TempDir* configs;  // beside the content, which lists every file it holds
  static testsupport::ProcessResult* made;
};

testsupport::TempDir* ValidateTest::sample = nullptr;
testsupport::TempDir* ValidateTest::configs = nullptr;
testsupport::ProcessResult* ValidateTest::made = nullptr;

TEST_F(ValidateTest, SampleContentIsClean) {
  auto r = Validate(sample->str(), configs->At("config.json"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Empty output is required besides status 0, so a remark that does not change the status still
  // fails the test.
  EXPECT_EQ(r.out, "");
}

TEST_F(ValidateTest, ReportsEveryMistakeOnceWithItsFileAndLine) {
  testsupport::TempDir tmp("validate-mistakes");
  const fs::path video = sample->path() / (std::string(kStem) + ".mp4");
  // "Clip4.mp4": the application drops the trailing ".mp4" characters, "4p"
  // included, and asks for the low copy as "Cli_low.mp4".
  for (const char* name : {"Clip4.mp4", "Clip4_low.mp4", "Broken_en.mp4"}) fs::copy_file(video, tmp.path() / name);
  tmp.Put("Clip4_bookmarks.txt",
          "Safety,0.5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,2\n"
          "Short,1.0,Q_SAFETY,A_SAFETY_1,2\n"
          "Response,1.5,Q_RESPONSE,,A_RESPONSE_2,1\n"
          "Late,9.5,Q_CALL,A_CALL_1,A_CALL_2,1\n"
          "Early,0.2,Q_CALL,A_CALL_1,A_CALL_2,1\n"
          "Unknown,2.5,Q_NOT_THERE,A_CALL_1,A_CALL_2,1\n");
  // A row has six fields split at underscores, with the window's start and end in the second and
  // third. The label "my_label" adds a split, so the last row has seven.
  tmp.Put("Clip4_poi.txt",
          "scene_0.1_0.4_0_0_5\n"
          "victim_0.3_0.8_0_-1.4_5\n"
          "aed_2_1_0_0_0\n"
          "door_2.5_40_0_0_0\n"
          "my_label_1_2_0_0_0\n");
  fs::create_directories(tmp.path() / "android");
  std::string error;
  // The archive leaves out Clip4_poi.txt on purpose and stores the low copy under its file name,
  // which gives two separate reports.
  ASSERT_TRUE(plat::WriteZipArchive(tmp.At("android/Clip4.zip"),
                                    {{"Clip4.mp4", tmp.At("Clip4.mp4")},
                                     {"Clip4_low.mp4", tmp.At("Clip4_low.mp4")},
                                     {"Clip4_bookmarks.txt", tmp.At("Clip4_bookmarks.txt")}},
                                    &error))
      << error;
  // A heading row puts the word "time" where a number belongs. That fails the whole file, unlike
  // the rows above that are only skipped.
  tmp.Put("Broken_en_bookmarks.txt", "name,time,question,answer1,answer2,right\n");
  tmp.Put("android/Broken_en.zip", "not an archive");
  tmp.Put("version.txt",
          "Clip4.mp4,1\nClip4_low.mp4,1\nClip4_bookmarks.txt,1\nClip4_poi.txt,1\nClip4.zip,1\n"
          "Broken_en.mp4,1\nBroken_en_bookmarks.txt,1\nGone.mp4,1\njust words\n");
  // Broken_en is the second entry, hence DBvideo[1] in the expected message.
  const std::string config =
      tmp.Put("config/aed.json", "{\"DBvideo\": [" + Entry("Clip4", "Pediatrico", "Zoll", "en") + ", " +
                                     Entry("Broken_en", "ExtraOspedaliero", "Zoll", "en") + "]}");
  const std::string d = tmp.str() + "/";

  struct Case {
    const char* mistake;
    std::string line;  // the start of the line reported
  };
  // Some texts stop before a part that varies, such as the measured video length or the reason an
  // archive does not open.
  const Case cases[] = {
      {"row with too few fields", d + "Clip4_bookmarks.txt:2: row skipped by the application: 5 fields, not 6"},
      {"row with an empty field", d + "Clip4_bookmarks.txt:3: row skipped by the application: field 4 is empty"},
      {"question past the end", d + "Clip4_bookmarks.txt:4: due at 9.5 s, outside the video (0 to "},
      {"question out of order", d + "Clip4_bookmarks.txt:5: due at 0.2 s, before the question on line 4 (9.5 s)"},
      {"key missing in it", d + "Clip4_bookmarks.txt:6: key Q_NOT_THERE is missing from the it catalogue "},
      {"key missing in en", d + "Clip4_bookmarks.txt:6: key Q_NOT_THERE is missing from the en catalogue "},
      {"overlapping windows", d + "Clip4_poi.txt:2: window 0.3 s to 0.8 s overlaps the one on line 1 (0.1 s to 0.4 s)"},
      {"empty window", d + "Clip4_poi.txt:3: window 2 s to 1 s is empty"},
      {"window past the end", d + "Clip4_poi.txt:4: window 2.5 s to 40 s lies outside the video"},
      {"label with an underscore", d + "Clip4_poi.txt:5: row skipped by the application: more than 6 fields"},
      {"archive lacks a text", d + "android/Clip4.zip: lacks Clip4_poi.txt"},
      {"low copy named otherwise",
       d + "android/Clip4.zip: holds the low-quality copy as Clip4_low.mp4; the application asks for Cli_low.mp4"},
      {"a number that fails the file",
       d + "Broken_en_bookmarks.txt:1: bookmark file line 1: \"time\" in column 2 is not a number"},
      {"entry file missing", d + "Broken_en_poi.txt: missing; DBvideo[1] of " + config + " names it"},
      {"low copy missing", d + "Broken_en_low.mp4: missing: the low-quality copy of Broken_en.mp4"},
      {"archive that does not open", d + "android/Broken_en.zip: does not open: "},
      {"version line for a missing file", d + "version.txt:8: lists Gone.mp4, which is not in "},
      {"version line the application ignores", d + "version.txt:9: line ignored by the application"},
      {"file without a version line", d + "version.txt: has no line for Broken_en.zip"},
  };
  auto r = Validate(tmp.str(), config);
  EXPECT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  for (const Case& c : cases)
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(c.line); }), 1)
        << c.mistake << ": expected a line starting " << c.line << "\n"
        << r.out;
  // Each of the 19 expected starts matched exactly one line, so an equal total means nothing else
  // was reported.
  EXPECT_EQ(lines.size(), std::size(cases)) << r.out;
}

TEST_F(ValidateTest, UnreadableFolderOrConfigurationExitsTwo) {
  testsupport::TempDir tmp("validate-args");
  // Each half pairs one bad argument with a good one: here the configuration is valid and only the
  // folder is missing, below it is the other way round.
  auto missing = Validate(tmp.At("nowhere"), configs->At("config.json"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the folder " + tmp.At("nowhere")), std::string::npos) << missing.err;
  // The file is valid JSON, but DBvideo is a number instead of a list, so the failure comes from
  // its shape and not from parsing.
  auto badConfig = Validate(sample->str(), tmp.Put("bad.json", "{\"DBvideo\": 3}"));
  EXPECT_EQ(badConfig.status, 2);
  EXPECT_NE(badConfig.err.find("DBvideo"), std::string::npos) << badConfig.err;
}

}  // namespace
