// Covers tools/content/sample.cpp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "catalog/simple_kvp_file_backend.h"
#include "content/video_data.h"
#include "content/video_data_to_select.h"
#include "engine/engine.h"
#include "platform/zip/zip_asset_archive.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) { return testsupport::ReadFile(p.string()); }

// The tool makes two entries for the whole suite and the tests share the results, so a test that
// writes into these folders must leave them fit for the others. The one that ages the adult entry
// gets its texts back from the tool but leaves higher versions behind, which no other test reads
// in that folder.
class SampleTest : public ::testing::Test {
 protected:
  // One short entry, made once for the whole suite: ffmpeg is the slow part.
  // An adult entry beside it, in a folder of its own, for the questions.
  static void SetUpTestSuite() {
    // Held by pointer so that the folders are made when the suite starts and go at a fixed point,
    // in TearDownTestSuite.
    out = new testsupport::TempDir("sample");
    made = new testsupport::ProcessResult(Sample(out->path(), "Pediatrico_Physio_it"));
    adultOut = new testsupport::TempDir("sample-adult");
    adultMade = new testsupport::ProcessResult(Sample(adultOut->path(), "ExtraOspedaliero_Zoll_en"));
  }
  static void TearDownTestSuite() {
    // Deleting a TempDir also removes its folder with the videos in it.
    delete out;
    delete made;
    delete adultOut;
    delete adultMade;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a failed tool run shows its
    // own error output rather than a string of missing files.
    ASSERT_EQ(made->status, 0) << made->err;
    ASSERT_EQ(adultMade->status, 0) << adultMade->err;
  }

  static testsupport::ProcessResult Sample(const fs::path& dir, const std::string& entry) {
    // The three seconds are relied on below: the video length is compared with 3.0, and each
    // question of the paediatric entry must come before it.
    return testsupport::RunProcess({tooltest::ToolPath(), "sample", dir.string(), "--only", entry, "--duration", "3"});
  }
  static std::vector<aed::Bookmark> Bookmarks(const fs::path& dir, const std::string& entry) {
    auto marks = aed::VideoData::CreateBookMarks(Read(dir / (entry + "_bookmarks.txt")));
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one. A
    // file that does not parse is reported here and gives an empty list, on which the callers' own
    // checks then fail.
    EXPECT_TRUE(marks) << marks.error;
    return marks ? *marks.value : std::vector<aed::Bookmark>{};
  }

  // ffprobe's answer for one field of the first stream of a kind.
  static std::string Probe(const fs::path& file, const std::string& stream, const std::string& field) {
    auto r = testsupport::RunProcess({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                                      "stream=" + field, "-of", "default=noprint_wrappers=1:nokey=1", file.string()});
    // ffprobe ends its answer with a line break, which must go before the value can be compared.
    // When it prints nothing the result is an empty string.
    std::string v = r.out;
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    return v;
  }

  static testsupport::TempDir* out;
  static testsupport::ProcessResult* made;
  static testsupport::TempDir* adultOut;
  static testsupport::ProcessResult* adultMade;
  const std::string stem = "Pediatrico_Physio_it";
};
testsupport::TempDir* SampleTest::out = nullptr;
testsupport::ProcessResult* SampleTest::made = nullptr;
testsupport::TempDir* SampleTest::adultOut = nullptr;
testsupport::ProcessResult* SampleTest::adultMade = nullptr;

TEST_F(SampleTest, MakesOnlyTheChosenEntryAndItsVersionFile) {
  std::set<std::string> names;
  // The iterator does not go into subfolders, so android counts as one name. Comparing the whole
  // set also catches files of other entries and leftovers of the making.
  for (const auto& e : fs::directory_iterator(out->path())) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{stem + ".mp4", stem + "_low.mp4", stem + "_bookmarks.txt", stem + "_poi.txt",
                                          "android", "version.txt"}));
  // The lines are in byte order, where '.' comes before '_', and the archive is listed by its bare
  // name although it lies in android.
  EXPECT_EQ(Read(out->path() / "version.txt"), stem + ".mp4,1\n" + stem + ".zip,1\n" + stem + "_bookmarks.txt,1\n" +
                                                   stem + "_low.mp4,1\n" + stem + "_poi.txt,1\n");
}

TEST_F(SampleTest, VideosAreEquirectangularPlayableAndTheLowCopySmaller) {
  struct Case {
    std::string file, width, height;
  };
  // Both sizes are two to one, since an equirectangular picture spans 360 by 180 degrees. The low
  // copy has half of each side, a quarter of the pixels.
  for (const Case& c : {Case{stem + ".mp4", "1920", "960"}, Case{stem + "_low.mp4", "960", "480"}}) {
    SCOPED_TRACE(c.file);
    const fs::path f = out->path() / c.file;
    EXPECT_EQ(Probe(f, "v:0", "width"), c.width);
    EXPECT_EQ(Probe(f, "v:0", "height"), c.height);
    EXPECT_EQ(Probe(f, "v:0", "r_frame_rate"), "30/1");
    EXPECT_EQ(Probe(f, "v:0", "codec_name"), "h264");
    EXPECT_EQ(Probe(f, "a:0", "codec_name"), "aac");
    // The leading "0" leaves a number as it is ("03.000000" is 3) but turns an empty answer into
    // 0, so a missing duration fails the comparison instead of making stod throw.
    EXPECT_NEAR(std::stod("0" + Probe(f, "v:0", "duration")), 3.0, 0.1);
    // Decoding the whole file finds no error.
    auto decode = testsupport::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", f.string(), "-f", "null", "-"});
    EXPECT_EQ(decode.status, 0);
    // ffmpeg can end with status 0 after reporting damaged frames, so its silence at level "error"
    // is the stricter check.
    EXPECT_EQ(decode.err, "");
  }
  EXPECT_LT(fs::file_size(out->path() / (stem + "_low.mp4")), fs::file_size(out->path() / (stem + ".mp4")));
}

TEST_F(SampleTest, BookmarksAskTheRescuersStepsInOrderAndParse) {
  auto marks = aed::VideoData::CreateBookMarks(Read(out->path() / (stem + "_bookmarks.txt")));
  ASSERT_TRUE(marks) << marks.error;
  std::vector<std::string> keys;
  double last = 0;
  for (const aed::Bookmark& b : *marks.value) {
    keys.push_back(b.Text);
    // With last starting at 0 this asks for a first question after the very start and for no two
    // questions at the same time.
    EXPECT_GT(b.TimePosition, last);
    EXPECT_LT(b.TimePosition, 3.0);
    last = b.TimePosition;
    EXPECT_TRUE(b.Answer == 1 || b.Answer == 2) << b.Name;
    // Q_SAFETY loses its first two characters, gets A_ in front and becomes A_SAFETY_1 here and
    // A_SAFETY_2 below.
    EXPECT_EQ(b.Answer1, b.Text.substr(2).insert(0, "A_") + "_1");
    EXPECT_EQ(b.Answer2, b.Text.substr(2).insert(0, "A_") + "_2");
  }
  // The paediatric scenario asks about a child's compressions and pads.
  EXPECT_EQ(keys, (std::vector<std::string>{"Q_SAFETY", "Q_RESPONSE", "Q_CALL", "Q_COMPRESSIONS_CHILD", "Q_SWITCH_ON",
                                            "Q_PADS_CHILD", "Q_ANALYSIS", "Q_SHOCK", "Q_RESUME_CPR"}));

  auto pois = aed::VideoData::CreatePoisBook(Read(out->path() / (stem + "_poi.txt")), aed::NumberCulture::Invariant());
  ASSERT_TRUE(pois) << pois.error;
  // Point k belongs to question k, so the sizes must agree before the loop indexes both lists.
  ASSERT_EQ(pois.value->size(), marks.value->size());
  for (size_t k = 0; k < pois.value->size(); ++k) {
    const auto& p = (*pois.value)[k];
    EXPECT_LT(p.startingTime, p.endTime);
    EXPECT_LE(p.endTime, (*marks.value)[k].TimePosition);  // the target shows before its question
  }
}

TEST_F(SampleTest, AdultsGetCompressionsBetweenTheCallAndTheAed) {
  std::vector<std::string> keys;
  for (const aed::Bookmark& b : Bookmarks(adultOut->path(), "ExtraOspedaliero_Zoll_en")) keys.push_back(b.Text);
  // Differs from the paediatric list in the fourth and sixth keys only, which lack _CHILD here.
  EXPECT_EQ(keys, (std::vector<std::string>{"Q_SAFETY", "Q_RESPONSE", "Q_CALL", "Q_COMPRESSIONS", "Q_SWITCH_ON",
                                            "Q_PADS", "Q_ANALYSIS", "Q_SHOCK", "Q_RESUME_CPR"}));
  // The compressions are done on the victim: their target is where the victim lies.
  const std::string poi = Read(adultOut->path() / "ExtraOspedaliero_Zoll_en_poi.txt");
  auto pois = aed::VideoData::CreatePoisBook(poi, aed::NumberCulture::Invariant());
  ASSERT_TRUE(pois) << pois.error;
  ASSERT_EQ(pois.value->size(), keys.size());
  // Points follow the order of the questions: index 3 goes with Q_COMPRESSIONS and index 1 with
  // Q_RESPONSE. The size check above makes both indexes valid.
  const aed::PointOfInterest& compressions = (*pois.value)[3];
  EXPECT_EQ(compressions.type, "victim");
  EXPECT_EQ(compressions.TargetPosition(), (*pois.value)[1].TargetPosition());  // where the response was checked
}

// Right answers a trainee could guess without knowing the rescue: all on one
// side, or taking turns.
bool SimplePattern(const std::vector<int>& right) {
  // Both start true and a pair of neighbours can only clear them: in {2, 1, 1, 2, 1} the first
  // pair clears same and the second clears alternating. Fewer than two answers leave both true and
  // so count as simple.
  bool same = true, alternating = true;
  for (size_t k = 1; k < right.size(); ++k) {
    same = same && right[k] == right[k - 1];
    alternating = alternating && right[k] != right[k - 1];
  }
  return same || alternating;
}

// The test below only expects false from SimplePattern, which a helper that never returned true
// would also satisfy, so both outcomes are checked here.
TEST(RightAnswerPattern, SameSideAndTakingTurnsAreSimple) {
  EXPECT_TRUE(SimplePattern({1, 1, 1, 1}));
  EXPECT_TRUE(SimplePattern({1, 2, 1, 2, 1}));
  EXPECT_TRUE(SimplePattern({2, 1, 2, 1}));
  EXPECT_FALSE(SimplePattern({2, 1, 1, 2, 1}));
}

TEST_F(SampleTest, RightAnswersFollowNoPatternAndEveryTextIsInBothCatalogues) {
  eng::Engine engine;
  engine.readOnlyDataPath = AED360_ASSETS_DIR;
  auto* backend = engine.CreateObject("CatalogBackend")->AddComponent<aed::SimpleKVPFileBackend>();
  std::map<std::string, aed::CatalogDictionary> catalogues;
  for (const char* language : {"it", "en"}) {
    auto dictionary = backend->loadLanguage(language);
    ASSERT_TRUE(dictionary) << language;
    catalogues.emplace(language, std::move(*dictionary));
  }
  struct Made {
    const fs::path* dir;
    std::string entry;
  };
  for (const Made& m : {Made{&out->path(), stem}, Made{&adultOut->path(), "ExtraOspedaliero_Zoll_en"}}) {
    SCOPED_TRACE(m.entry);
    std::vector<int> right;
    int first = 0;
    for (const aed::Bookmark& b : Bookmarks(*m.dir, m.entry)) {
      right.push_back(b.Answer);
      // The comparison adds 1 or 0, so first counts the questions whose right answer is the first
      // one.
      first += b.Answer == 1;
      // Three keys in two languages make six lookups for each question. EXPECT lets the loop go
      // on, so one run names all the missing texts.
      for (const std::string* key : {&b.Text, &b.Answer1, &b.Answer2})
        for (const auto& [language, dictionary] : catalogues)
          EXPECT_TRUE(dictionary.contains(*key)) << *key << " missing in " << language;
    }
    // The bounds below are meant for nine questions.
    ASSERT_EQ(right.size(), 9u);
    EXPECT_FALSE(SimplePattern(right));
    // Neither side is a safe bet either.
    EXPECT_GE(first, 3);
    // From 3 to 6 of nine on the first side leaves 3 to 6 on the second, so choosing the same side
    // throughout gets at most six right.
    EXPECT_LE(first, 6);
  }
}

TEST_F(SampleTest, ArchiveHoldsTheFourFilesUnderTheirNames) {
  std::string error;
  auto archive = plat::ZipAssetArchive::Open((out->path() / "android" / (stem + ".zip")).string(), &error);
  ASSERT_TRUE(archive) << error;
  // The order counts too: video, low copy, bookmarks, points, as pack writes them.
  EXPECT_EQ(archive->EntryNames(),
            (std::vector<std::string>{stem + ".mp4", stem + "_low.mp4", stem + "_bookmarks.txt", stem + "_poi.txt"}));
  auto text = archive->LoadAssetAsync(stem + "_poi.txt");
  auto clip = archive->LoadAssetAsync(stem + "_low.mp4");
  // Both loads run in the background. The wait gives up after 10000 rounds of at least a
  // millisecond, some ten seconds, so that a load that never ends cannot hang the suite.
  for (int i = 0; i < 10000 && !(text->IsDone() && clip->IsDone()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(text->Succeeded()) << text->Error();
  ASSERT_TRUE(clip->Succeeded()) << clip->Error();
  EXPECT_EQ(text->Text(), Read(out->path() / (stem + "_poi.txt")));
  // A clip is handed over as the path of a file, not as text, so its bytes are read from there.
  EXPECT_EQ(Read(clip->ClipPath()), Read(out->path() / (stem + "_low.mp4")));
}

TEST_F(SampleTest, AnotherRunKeepsCompleteEntriesAndVersions) {
  // The time is kept rather than the bytes, because making the video again could give the same
  // bytes and go unnoticed.
  const auto before = fs::last_write_time(out->path() / (stem + ".mp4"));
  const std::string bookmarks = Read(out->path() / (stem + "_bookmarks.txt"));
  auto again = testsupport::RunProcess({tooltest::ToolPath(), "sample", out->str(), "--only", stem});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(fs::last_write_time(out->path() / (stem + ".mp4")), before);
  // Without --duration the texts still follow the stored video's length.
  EXPECT_EQ(Read(out->path() / (stem + "_bookmarks.txt")), bookmarks);
  EXPECT_NE(Read(out->path() / "version.txt").find(stem + "_bookmarks.txt,1\n"), std::string::npos);
  // "updated" is the word the tool prints when it rewrites an entry's questions, as the next test
  // shows.
  EXPECT_EQ(again.out.find("updated"), std::string::npos) << again.out;
}

TEST_F(SampleTest, TextsOfAnOlderSampleAreBroughtUpToDateWithANewVersion) {
  // An adult entry made before the questions changed: the old order and answers.
  const fs::path& dir = adultOut->path();
  const std::string e = "ExtraOspedaliero_Zoll_en";
  // Read before the file is overwritten below; the tool has to bring back exactly this text.
  const std::string today = Read(dir / (e + "_bookmarks.txt"));
  const std::string poi = Read(dir / (e + "_poi.txt"));
  const auto video = fs::last_write_time(dir / (e + ".mp4"));
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before its date is set and the tool reads it.
  std::ofstream(dir / (e + "_bookmarks.txt"), std::ios::trunc)
      << "Safety,0.3,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\nResponse,0.7,Q_RESPONSE,A_RESPONSE_1,A_RESPONSE_2,2\n";
  // With the date of version.txt the file does not look newer than the last run, so the date set
  // here is no reason for a new version; the tool has to notice the old content.
  fs::last_write_time(dir / (e + "_bookmarks.txt"), fs::last_write_time(dir / "version.txt"));

  auto r = testsupport::RunProcess({tooltest::ToolPath(), "sample", dir.string(), "--only", e});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(e + ": questions updated"), std::string::npos) << r.out;
  EXPECT_EQ(Read(dir / (e + "_bookmarks.txt")), today);
  EXPECT_EQ(Read(dir / (e + "_poi.txt")), poi);
  EXPECT_EQ(fs::last_write_time(dir / (e + ".mp4")), video);
  // Clients that stored the old files see them changed; the videos are the same.
  const std::string versions = Read(dir / "version.txt");
  // The archive rises with the bookmarks because it holds a copy of them. The entry's name goes
  // before each ending, so ".mp4,1" cannot be satisfied by the line of the low copy.
  for (const char* line : {"_bookmarks.txt,2\n", ".zip,2\n", "_poi.txt,1\n", ".mp4,1\n", "_low.mp4,1\n"})
    EXPECT_NE(versions.find(e + line), std::string::npos) << line << " in\n" << versions;
  std::string error;
  auto archive = plat::ZipAssetArchive::Open((dir / "android" / (e + ".zip")).string(), &error);
  ASSERT_TRUE(archive) << error;
  auto text = archive->LoadAssetAsync(e + "_bookmarks.txt");
  for (int i = 0; i < 10000 && !text->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(text->Succeeded()) << text->Error();
  // The archive must have been packed again as well, not just given a higher version.
  EXPECT_EQ(text->Text(), today);
}

// The low copy is listed under the name the application forms for it.
TEST(SampleListTest, NamesEveryEntryAsTheConfigurationDoes) {
  testsupport::TempDir dir("list");
  const std::string tmp = dir.str();
  auto r = testsupport::RunProcess({tooltest::ToolPath(), "sample", tmp, "--list"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> listed;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) listed.insert(line);
  // Counted in the set, so an entry listed twice would leave fewer than twelve.
  EXPECT_EQ(listed.size(), 12u);

  std::ifstream in(AED360_CONFIG_FILE);
  const auto config = nlohmann::json::parse(in);
  std::set<std::string> configured;
  // Builds the line the tool should print for each configured video: video, low copy, bookmarks,
  // points and archive, parted by single spaces. Both sides are sets, so the order of the entries
  // does not matter.
  for (const auto& e : config.at("DBvideo"))
    configured.insert(e.at("videoName_url").get<std::string>() + " " +
                      aed::LowQualityName(e.at("videoName_url").get<std::string>()) + " " +
                      e.at("bookmarkname_url").get<std::string>() + " " + e.at("bookPOIName_url").get<std::string>() +
                      " android/" + e.at("bundleName_url").get<std::string>());
  EXPECT_EQ(listed, configured);
}

// Every file an entry is made of, by its path under `dir`, the archives by
// what they hold (their own bytes carry the time they were packed).
std::map<std::string, std::string> MadeFiles(const fs::path& dir) {
  // A plain file is keyed by its relative path, an archived one by archive and entry name, as in
  // "android/X.zip:X.mp4", so the two copies of a video stay apart.
  std::map<std::string, std::string> files;
  std::vector<fs::path> archives;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    if (e.path().extension() == ".zip")
      archives.push_back(e.path());
    else
      files[fs::relative(e.path(), dir).string()] = Read(e.path());
  }
  for (const fs::path& path : archives) {
    std::string error;
    auto archive = plat::ZipAssetArchive::Open(path.string(), &error);
    EXPECT_TRUE(archive) << error;
    // An archive that does not open is reported above and passed over, as there is nothing to read
    // names from; its entries are then absent from the result.
    if (!archive) continue;
    for (const std::string& name : archive->EntryNames()) {
      auto asset = archive->LoadAssetAsync(name);
      for (int i = 0; i < 10000 && !asset->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_TRUE(asset->Succeeded()) << name << ": " << asset->Error();
      files[fs::relative(path, dir).string() + ":" + name] =
          name.ends_with(".mp4") ? Read(asset->ClipPath()) : asset->Text();
    }
  }
  return files;
}

// Entries are made side by side and each is reported the moment it is done,
// not all at the end; side by side or one by one, the files are the same.
TEST(SampleJobsTest, EachEntryIsReportedAsItIsDoneAndSideBySideMakesTheSameFiles) {
  const std::vector<std::string> stems = {"ExtraOspedaliero_Physio_it", "Pediatrico_Philips_en"};
  const std::string only = stems[0] + "," + stems[1];
  testsupport::TempDir one("sample-one"), two("sample-two");

  // Run in the background so that its output can be read, and the folder looked at, while it is
  // still working.
  testsupport::BackgroundProcess byOne(
      {tooltest::ToolPath(), "sample", one.str(), "--only", only, "--duration", "2", "--jobs", "1"});
  // Each call gives the next line of output, despite the name, with its own time limit in seconds.
  EXPECT_EQ(byOne.FirstLine(60), "sample: making 2 of 2 entries in " + one.str() + ", 1 at a time");
  EXPECT_EQ(byOne.FirstLine(120), "sample: " + stems[0] + " done (1 of 2)");
  // Said while the second is still being made.
  EXPECT_TRUE(fs::exists(one.path() / (stems[0] + ".mp4")));
  EXPECT_TRUE(fs::exists(one.path() / "android" / (stems[0] + ".zip")));
  // The second video being absent shows that the first entry was reported before the second was
  // finished.
  EXPECT_FALSE(fs::exists(one.path() / (stems[1] + ".mp4")));
  EXPECT_EQ(byOne.FirstLine(120), "sample: " + stems[1] + " done (2 of 2)");
  while (byOne.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Stop comes only after the tool has ended by itself, so the 0 is its own exit status.
  EXPECT_EQ(byOne.Stop(), 0);

  auto sideBySide = testsupport::RunProcess(
      {tooltest::ToolPath(), "sample", two.str(), "--only", only, "--duration", "2", "--jobs", "2"});
  ASSERT_EQ(sideBySide.status, 0) << sideBySide.err;
  EXPECT_NE(sideBySide.out.find(", 2 at a time\n"), std::string::npos) << sideBySide.out;
  // Side by side either entry may finish first, so the count after "done (" is left open.
  for (const std::string& stem : stems)
    EXPECT_NE(sideBySide.out.find("sample: " + stem + " done ("), std::string::npos) << sideBySide.out;
  const std::map<std::string, std::string> a = MadeFiles(one.path()), b = MadeFiles(two.path());
  EXPECT_EQ(a.size(), 2u * 8 + 1);  // per entry 4 files and 4 in the archive; version.txt
  for (const auto& [name, bytes] : a) {
    auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both values on a difference, and
    // these can be whole videos.
    EXPECT_TRUE(other->second == bytes) << name << " differs";
  }
  // The loop finds each name of a in b; equal sizes then rule out extra files in b.
  EXPECT_EQ(a.size(), b.size());
}

TEST(SampleArgsTest, RefusesAnUnknownEntryOrDuration) {
  testsupport::TempDir dir("args");
  const std::string tmp = dir.str();
  // One unknown name refuses the whole list even beside a known one, a lone comma names no entry,
  // and "3,5" must not be read as 3.
  for (const std::vector<std::string>& extra :
       std::vector<std::vector<std::string>>{{"--only", "Pediatrico_Zoll_de"},
                                             {"--only", "Pediatrico_Zoll_en,Pediatrico_Zoll_de"},
                                             {"--only", ","},
                                             {"--duration", "0"},
                                             {"--duration", "3,5"},
                                             {"--jobs", "none"}}) {
    // The out folder does not exist yet, so its absence afterwards shows that the arguments were
    // refused before anything was created. Status 2 marks a wrong call, where pack and version
    // gave 1 for work they could not do.
    std::vector<std::string> argv = {tooltest::ToolPath(), "sample", tmp + "/out"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    auto r = testsupport::RunProcess(argv);
    EXPECT_EQ(r.status, 2) << extra.back();
    EXPECT_FALSE(fs::exists(tmp + "/out")) << extra.back();
  }
}

}  // namespace
