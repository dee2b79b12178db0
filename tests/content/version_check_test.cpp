// Covers src/content/versioning_check.cpp, src/content/versioning.cpp.
#include "app/scenes/device_page.h"
#include "app/scenes/selection_pages.h"
#include "content/versioning.h"
#include "download_fixture.h"
#include "pages/page_dae_selector.h"

namespace aed::dltest {
namespace {

// A text that does not parse fails the calling test and yields an empty list, so v.value is not
// read without a result.
std::vector<std::pair<std::string, int>> Entries(const char* text) {
  ParseResult<Versioning> v = Versioning::Create(std::string_view(text));
  EXPECT_TRUE(v) << v.error;
  std::vector<std::pair<std::string, int>> out;
  if (v)
    for (const FileVersion& f : v.value->filesVersion) out.emplace_back(f.fileName, f.version);
  return out;
}

TEST(VersioningTest, ReadsNameAndVersionLinesAndIgnoresTheRest) {
  // The name keeps its leading space, while spaces around the version are dropped and a sign is
  // accepted: " c.txt,+3" gives {" c.txt", 3}.
  const std::vector<std::pair<std::string, int>> expected = {{"a.mp4", 1}, {"b.txt", -2}, {" c.txt", 3}};
  EXPECT_EQ(Entries("a.mp4,1\nb.txt, -2 \n c.txt,+3\n"), expected);
  EXPECT_EQ(Entries("a.mp4,1\r\nb.txt, -2 \r\n\r\n c.txt,+3"), expected);
  EXPECT_EQ(Entries("\ra.mp4,1\rb.txt, -2 \r c.txt,+3\r\r"), expected);
  // Three pieces, one piece, an empty name or version: not entries.
  EXPECT_EQ(Entries("x,1,2\nnocomma\n,4\ny,\na.mp4,1\nb.txt, -2 \n c.txt,+3"), expected);
  EXPECT_TRUE(Entries("").empty());
  // No text at all is a valid empty list and not an error.
  ParseResult<Versioning> absent = Versioning::Create(std::nullopt);
  ASSERT_TRUE(absent);
  EXPECT_TRUE(absent.value->filesVersion.empty());
}

TEST(VersioningTest, AVersionThatIsNotAnIntegerSpoilsTheFile) {
  // One bad line fails the whole text, even after a good one such as "a,1". The number 99999999999
  // is refused because it does not fit an int.
  for (const char* text : {"a,1\nb,two\n", "a,1.5", "a,99999999999", "a,1 2"}) {
    ParseResult<Versioning> v = Versioning::Create(std::string_view(text));
    EXPECT_FALSE(v) << text;
    EXPECT_NE(v.error.find("is not a version number"), std::string::npos) << v.error;
  }
}

TEST(VersioningTest, OnlyTheSameNameWithTheSameVersionMatches) {
  Versioning local = *Versioning::Create(std::string_view("A,1\nB,2\nC,1\nd.mp4,1\nE,5\n")).value;
  const Versioning server = *Versioning::Create(std::string_view("A,1\nB,3\nD.mp4,1\nE,4\nE,5\n")).value;
  // A matches at 1. B differs (2 against 3), C is not on the server, and d.mp4 is not D.mp4
  // because case counts. E is listed twice there, as 4 and 5, and one equal entry is enough.
  local.IsEqual(server);
  std::vector<bool> marks;
  for (const FileVersion& f : local.filesVersion) marks.push_back(f.isCorrectVersion);
  EXPECT_EQ(marks, (std::vector<bool>{true, false, false, false, true}));
  // Marks are never taken back.
  local.IsEqual(Versioning());
  EXPECT_TRUE(local.filesVersion.front().isCorrectVersion);
}

class VersionCheckTest : public DownloadFixture {
 protected:
  // Starts the check as a routine and runs the engine until that routine ends; callers assert the
  // result, so a check that does not finish stops the test.
  bool RunCheck() {
    const eng::RoutineHandle check = downloads->StartRoutine(downloads->VersioningCheck());
    return RunUntil([&] { return !engine.routines().IsRunning(check); });
  }
  void StoreFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) WriteFile(Stored(name), name);
  }
};

TEST_F(VersionCheckTest, DeletesChangedAndUnlistedFilesButNothingOutsideTheStore) {
  VideoDataToSelect other = entry();
  other.videoName_url = "a.mp4";
  other.bookmarkname_url = "b.txt";
  other.bookPOIName_url = "c.txt";
  downloads->DBvideo.push_back(other);
  StoreFiles({"a.mp4", "b.txt", "c.txt", "unlisted.txt"});
  WriteFile(dataDir.At("prefs.json"), "{}");
  WriteFile(Stored("version.txt"), "a.mp4,1\nb.txt,2\nc.txt,1\n../prefs.json,1\n/etc/hostname,1\nversion.txt,1\n");
  const std::string published = "a.mp4,1\r\nb.txt,3\r\n../prefs.json,2\r\n";
  Serve("version.txt", {published});
  ASSERT_TRUE(RunCheck());

  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"a.mp4", "unlisted.txt", "version.txt"}));
  EXPECT_TRUE(fs::exists(dataDir.At("prefs.json")));
  EXPECT_EQ(ReadFile(Stored("version.txt")), published);
  EXPECT_EQ(downloads->versionPath, Stored("version.txt"));
  for (const char* name : {"../prefs.json", "/etc/hostname"})
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, std::string("Version file entry ignored, it is not a file of the "
                                                              "storage folder: \"") +
                                                      name + "\""))
        << name;
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "NET:SEND WEB REQUEST (<VER>)"));
  ASSERT_TRUE(downloads->toCompare);
  EXPECT_EQ(downloads->toCompare->filesVersion.size(), 3u);
}

// A storage folder that is the data folder itself (the configuration refuses
// it; an older one may hold it) and lines that spell the files their own way:
// only the database's files go, never the version file, records or preferences.
TEST_F(VersionCheckTest, DeletesOnlyTheDatabasesFilesHoweverALineSpellsItsName) {
  downloads->storagePathFolderName = ".";
  const std::vector<std::string> own = {"records/history.jsonl", "records/outbox.jsonl", "prefs.json"};
  for (const std::string& name : own) WriteFile(dataDir.At(name), "kept");
  WriteFile(dataDir.At(entry().videoName_url), "old video");
  WriteFile(dataDir.At(entry().bookmarkname_url), "marks");
  WriteFile(dataDir.At("version.txt"),
            "records/history.jsonl,1\nrecords/outbox.jsonl,1\nprefs.json,1\n"
            "./version.txt,1\n.//version.txt,1\nversion.txt,1\n./zoll_en.mp4,1\n"
            "zoll_en_bookmarks.txt,1\n");
  const std::string published = "zoll_en.mp4,2\nzoll_en_bookmarks.txt,1\n";
  Serve("version.txt", {published});
  ASSERT_TRUE(RunCheck());

  for (const std::string& name : own) EXPECT_EQ(ReadFile(dataDir.At(name)), "kept") << name;
  EXPECT_EQ(ReadFile(dataDir.At("version.txt")), published);
  EXPECT_FALSE(fs::exists(dataDir.At(entry().videoName_url)));
  EXPECT_TRUE(fs::exists(dataDir.At(entry().bookmarkname_url)));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "VERSION: removed ./zoll_en.mp4"));
  EXPECT_FALSE(log.Contains("VERSION: removed records"));
  EXPECT_FALSE(log.Contains("VERSION: removed prefs.json"));
  EXPECT_FALSE(log.Contains("VERSION: removed ./version.txt"));
}

// Without a stored copy there is nothing to compare with, so a.mp4 stays although its version is
// unknown.
TEST_F(VersionCheckTest, AFirstRunStoresTheServersCopyAndDeletesNothing) {
  StoreFiles({"a.mp4"});
  Serve("version.txt", {"a.mp4,7\n"});
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"a.mp4", "version.txt"}));
  EXPECT_FALSE(downloads->FileVersion);
}

// A failed or unreadable answer never replaces the stored copy and deletes nothing.
struct BadAnswer {
  const char* name;
  ServedFile file;
  const char* log;
  friend void PrintTo(const BadAnswer& c, std::ostream* os) { *os << c.name; }
};

class VersionCheckFailureTest : public VersionCheckTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(VersionCheckFailureTest, KeepsTheStoredCopy) {
  const std::string stored = "a.mp4,1\nb.txt,2\n";
  StoreFiles({"a.mp4", "b.txt"});
  WriteFile(Stored("version.txt"), stored);
  // Nothing is served for the 404 case: a path missing from the server's table gives that answer
  // by itself.
  if (GetParam().file.status != 404) Serve("version.txt", GetParam().file);
  main->IsDownloading = true;
  ASSERT_TRUE(RunCheck());
  EXPECT_EQ(ReadFile(Stored("version.txt")), stored);
  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"a.mp4", "b.txt", "version.txt"}));
  EXPECT_TRUE(log.Contains(GetParam().log)) << GetParam().log;
}

// Cut announces 16 bytes and sends 6. Endless gives no length, so its size shows just while the
// body arrives.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersionCheckFailureTest,
    ::testing::Values(BadAnswer{"NotFound", {"", 404}, "API-PROBLEM RESULT : 404"},
                      BadAnswer{"Cut", {"a.mp4,2\nb.txt,3\n", 200, true, 6}, "API-Succes RESULT : False"},
                      BadAnswer{"NotANumber", {"a.mp4,2\nb.txt,three\n"}, "The server's version file cannot be read"},
                      // Past 1 MiB it is no version file: the check fails there.
                      BadAnswer{
                          "Endless", {Pattern(3 * 1024 * 1024), 200, false}, "NET:<VER> the body is longer than"}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

TEST_F(VersionCheckTest, AFailedCheckClearsTheDownloadFlagOnlyWhenNoDownloadRuns) {
  // 1 MiB in chunks of 16 KiB is 64 chunks with 0.05 s after each, over 3 s in all, which keeps
  // the download running while the check fails.
  Serve(entry().videoName_url, {Pattern(1024 * 1024), 200, true, std::string::npos, 0, 16 * 1024, 0.05});
  StartDownload();
  ASSERT_TRUE(RunUntil([&] { return !progress.empty(); }));
  ASSERT_TRUE(RunCheck());  // version.txt is not served: 404
  EXPECT_TRUE(main->IsDownloading);
  MainManager::AbortCurrentDownload();
  // Set by hand with no download behind it, the state the failed check has to clear.
  main->IsDownloading = true;
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(main->IsDownloading);
}

TEST_F(VersionCheckTest, AnUnreadableStoredCopyIsReplacedSoLaterChecksWork) {
  StoreFiles({"zoll_en.mp4"});
  WriteFile(Stored("version.txt"), "zoll_en.mp4,one\n");
  Serve("version.txt", {"zoll_en.mp4,2\n"});
  ASSERT_TRUE(RunCheck());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "The stored version file cannot be read"));
  EXPECT_TRUE(fs::exists(Stored("zoll_en.mp4")));
  EXPECT_EQ(ReadFile(Stored("version.txt")), "zoll_en.mp4,2\n");
  Serve("version.txt", {"zoll_en.mp4,3\n"});
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(fs::exists(Stored("zoll_en.mp4")));
}

// A second start with a version file of 65,536 lines (still under the cap):
// the frame that sees the answer arrive does not hold the comparison, which
// goes on in the frames after it, and the same files go. 2,500 stored files
// changed on the server, more than one frame looks for, all go in list order
// with their lines; the one whose version is the same stays.
TEST_F(VersionCheckTest, ALargeVersionFileIsComparedAsideWithTheSameResult) {
  std::string unstored;
  for (int n = 0; n < 65536; ++n) unstored += "c" + std::to_string(n) + ",1\n";
  std::string changedBefore, changedAfter;
  for (int n = 0; n < 2500; ++n) {
    const std::string name = "s" + std::to_string(n) + ".txt";
    WriteFile(Stored(name), name);
    changedBefore += name + ",1\n";
    changedAfter += name + ",2\n";
  }
  // Only what the database names may go: it names the changed files, four an entry.
  for (int n = 0; n < 2500; n += 4) {
    VideoDataToSelect v = entry();
    std::string* names[] = {&v.bundleName_url, &v.videoName_url, &v.bookmarkname_url, &v.bookPOIName_url};
    for (int k = 0; k < 4; ++k) *names[k] = "s" + std::to_string(n + k) + ".txt";
    downloads->DBvideo.push_back(v);
  }
  StoreFiles({"kept.mp4"});
  WriteFile(Stored("version.txt"), unstored + changedBefore + "kept.mp4,4\n");
  const std::string published = unstored + "kept.mp4,4\n" + changedAfter;
  Serve("version.txt", {published});
  const eng::RoutineHandle check = downloads->StartRoutine(downloads->VersioningCheck());
  ASSERT_TRUE(RunUntil([&] { return log.Contains("NET:SEND WEB REQUEST (<VER>)"); }));
  EXPECT_TRUE(engine.routines().IsRunning(check));
  ASSERT_TRUE(RunUntil([&] { return !engine.routines().IsRunning(check); }));

  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"kept.mp4", "version.txt"}));
  std::vector<std::string> removed;
  for (const eng::LogEntry& e : log.Entries())
    if (e.level == eng::LogLevel::Info && e.text.starts_with("VERSION: removed ")) removed.push_back(e.text.substr(17));
  ASSERT_EQ(removed.size(), 2500u);
  EXPECT_EQ(removed.front(), "s0.txt");
  EXPECT_EQ(removed[1024], "s1024.txt");
  EXPECT_EQ(removed.back(), "s2499.txt");
  EXPECT_EQ(ReadFile(Stored("version.txt")), published);
  ASSERT_TRUE(downloads->FileVersion);
  EXPECT_EQ(downloads->FileVersion->filesVersion.size(), 65536u + 2501u);
  EXPECT_EQ(downloads->toCompare->filesVersion.size(), 65536u + 2501u);
}

// The real AED page over the content client: a check that answers late meets
// what the trainee did meanwhile.
class VersionCheckOnTheAedPageTest : public VersionCheckTest {
 protected:
  void AddPages() override {
    eng::Object* pages = engine.CreateObject("Pages");
    pages->SetActive(false);
    const scenes::CanvasPair canvases{mobileRoot, vrRoot};
    scenes::MakeSelectionPages(engine, Run(), canvases, pages);
    scenes::MakeDevicePage(engine, Run(), canvases, pages);
    pages->SetActive(true);
  }
  void OpenAedPage() {
    MainManager::SelectScenario(filter.scenario);
    flow->SwitchPage(PageT::DaeSelector);
    Frames(2);
  }
  bool TapZoll() {
    eng::Object* o = engine.Find("Canvas_MO/Page_DaeSelector/daeZollBtn");
    auto* button = o ? o->GetComponent<eng::UiButton>() : nullptr;
    return button && button->Press();
  }
  std::string ZollIcon() const {
    std::string shown;
    for (const char* icon : {"notStored", "downloading", "stored"})
      if (eng::Object* o = engine.Find(std::string("Canvas_MO/Page_DaeSelector/daeZollBtn/icons/") + icon);
          o && o->activeSelf())
        shown += icon;
    return shown;
  }
  // What a download of the entry stores: its archive, or its three files.
  std::vector<std::string> EntryFiles() const {
    if (main->UseBundleSys) return {entry().bundleName_url};
    return {entry().videoName_url, entry().bookmarkname_url, entry().bookPOIName_url};
  }
  // The entry's files and "old.mp4", each at `version`.
  std::string VersionFile(int version) const {
    std::string text;
    std::vector<std::string> names = EntryFiles();
    names.push_back("old.mp4");
    for (const std::string& name : names) text += name + "," + std::to_string(version) + "\n";
    return text;
  }
  // A slow answer holds back its last byte for `lateSeconds`.
  void PublishVersion(int version, double lateSeconds = 0) {
    ServedFile published{VersionFile(version)};
    if (lateSeconds > 0) {
      published.chunk = published.body.size() - 1;
      published.pauseSeconds = lateSeconds;
    }
    Serve("version.txt", published);
  }
};

class VersionCheckRaceTest : public VersionCheckOnTheAedPageTest, public ::testing::WithParamInterface<bool> {};

// Videos deleted in an earlier run leave the version file listing them: the
// server has a new version by now, and the trainee downloads it while the
// check's answer is still on its way.
TEST_P(VersionCheckRaceTest, ALateAnswerKeepsWhatADownloadOfThisRunStored) {
  main->UseBundleSys = GetParam();
  WriteFile(Stored("version.txt"), VersionFile(1));
  // The old video is the database's (another model's), so the check may delete it.
  VideoDataToSelect other = entry();
  other.experienceFilter.DAE = DaeT::Physio;
  other.bundleName_url = "old.zip";
  other.videoName_url = "old.mp4";
  other.bookmarkname_url = "old_bookmarks.txt";
  other.bookPOIName_url = "old_poi.txt";
  downloads->DBvideo.push_back(other);
  WriteFile(Stored("old.mp4"), "old");
  PublishVersion(2, 2.0);
  const std::string archive = MakeArchive();
  if (GetParam())
    Serve("android/" + entry().bundleName_url, {archive});
  else
    ServeEntry(video);
  const eng::RoutineHandle check = downloads->StartRoutine(downloads->VersioningCheck());
  OpenAedPage();
  ASSERT_TRUE(TapZoll());
  ASSERT_TRUE(RunDownload());
  ASSERT_TRUE(engine.routines().IsRunning(check)) << "the check answered before the download ended";
  EXPECT_EQ(ZollIcon(), "stored");
  ASSERT_TRUE(RunUntil([&] { return !engine.routines().IsRunning(check); }));

  for (const std::string& name : EntryFiles()) {
    EXPECT_TRUE(Exists(name)) << name;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "VERSION: kept " + name + ", downloaded during this run")) << name;
  }
  EXPECT_FALSE(Exists("old.mp4"));  // a file of an earlier run still goes
  EXPECT_EQ(ZollIcon(), "stored");
  // The next tap goes on to the device page, nothing is downloaded again.
  ASSERT_TRUE(TapZoll());
  Frames(2);
  EXPECT_EQ(ToString(flow->currentPage()), "Device");
  const std::vector<std::string> seen = Seen();
  EXPECT_EQ(std::count_if(
                seen.begin(), seen.end(),
                [](const std::string& r) { return r.rfind("GET /zoll", 0) == 0 || r.rfind("GET /android", 0) == 0; }),
            static_cast<long>(EntryFiles().size()));
}

INSTANTIATE_TEST_SUITE_P(Modes, VersionCheckRaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Archive" : "Files"; });

TEST_F(VersionCheckOnTheAedPageTest, TheIconsOfTheOpenPageFollowWhatTheCheckRemoves) {
  for (const std::string& name : {entry().videoName_url, entry().bookmarkname_url, entry().bookPOIName_url})
    WriteFile(Stored(name), name);
  WriteFile(Stored("version.txt"), VersionFile(1));
  PublishVersion(2);
  OpenAedPage();
  ASSERT_EQ(ZollIcon(), "stored");
  ASSERT_TRUE(RunCheck());
  EXPECT_FALSE(Exists(entry().videoName_url));
  EXPECT_EQ(ZollIcon(), "notStored");
  // A tap now downloads the new version.
  ServeEntry(video);
  ASSERT_TRUE(TapZoll());
  ASSERT_TRUE(RunDownload());
  EXPECT_TRUE(SeenRequest("GET /" + entry().videoName_url));
  EXPECT_EQ(ZollIcon(), "stored");
}

// The start-up schedule: due when the whole time since the last successful
// check reaches the threshold (half an hour), whole days included; the date
// is stored only once the server's version file has been read.
struct ScheduleCase {
  const char* name;
  std::optional<double> storedHoursAgo;  // none: nothing stored
  bool runs;
  friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
};

class VersionScheduleTest : public VersionCheckTest, public ::testing::WithParamInterface<ScheduleCase> {
 protected:
  // The schedule at `now` with `stored` as the last check; true when the
  // version file was asked for. Waits for the check's end when it runs.
  bool Schedule(const std::optional<std::string>& stored) {
    if (stored)
      engine.prefs().SetString("LastUpdate", *stored);
    else
      engine.prefs().DeleteKey("LastUpdate");
    main->clock = [this] { return now; };
    auto asks = [&] {
      const std::vector<std::string> seen = Seen();
      return std::count(seen.begin(), seen.end(), "GET /version.txt");
    };
    const auto earlier = asks();
    const size_t routines = engine.routines().Count();
    main->VersionCheckSchedule();
    // A due check sends its request at once; the server and the client's own
    // thread answer in real time, which a loaded machine stretches, and the
    // check reads the answer aside.
    if (engine.http().ActiveCount() == 0) return false;
    const bool asked = RunUntil([&] { return asks() > earlier; });
    RunUntil([&] { return engine.routines().Count() == routines; });
    return asked;
  }
  std::string Ago(double hours) const { return FormatLocalDateTime(now - static_cast<std::time_t>(hours * 3600)); }

  std::time_t now = std::time(nullptr);
};

TEST_P(VersionScheduleTest, RunsWhenTheWholeElapsedTimeReachesTheThreshold) {
  const ScheduleCase& c = GetParam();
  Serve("version.txt", {"a.mp4,1\n"});
  const std::optional<std::string> before = c.storedHoursAgo ? std::optional(Ago(*c.storedHoursAgo)) : std::nullopt;
  EXPECT_EQ(Schedule(before), c.runs);
  // *before is read for the cases that do not run, and those have a stored date.
  EXPECT_EQ(engine.prefs().GetString("LastUpdate"), c.runs ? FormatLocalDateTime(now) : *before);
}

// 48 h 20 min is due though 20 min is not: days and hours count, not the minutes part alone. A
// stored date in the future is not due.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionScheduleTest,
    ::testing::Values(ScheduleCase{"absent", std::nullopt, true}, ScheduleCase{"h25m30", 25.5, true},
                      ScheduleCase{"h3m10", 3 + 10.0 / 60, true}, ScheduleCase{"h48m20", 48 + 20.0 / 60, true},
                      ScheduleCase{"d2h0m40", 48 + 40.0 / 60, true}, ScheduleCase{"m40", 40.0 / 60, true},
                      ScheduleCase{"m20", 20.0 / 60, false}, ScheduleCase{"ClockWentBack", -3, false}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

TEST_F(VersionScheduleTest, AnUnreadableDateCountsAsDueAndIsRewrittenAfterTheCheck) {
  Serve("version.txt", {"a.mp4,1\n"});
  EXPECT_TRUE(Schedule("not a date"));
  EXPECT_EQ(engine.prefs().GetString("LastUpdate"), FormatLocalDateTime(now));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "LastUpdate \"not a date\" cannot be read"));
}

// Not served (404), then served but unreadable: the stored date stays as it
// was (or absent), so the next start checks again.
TEST_P(VersionScheduleTest, AFailedCheckStoresNoDate) {
  if (!GetParam().runs) return;
  const std::optional<std::string> before =
      GetParam().storedHoursAgo ? std::optional(Ago(*GetParam().storedHoursAgo)) : std::nullopt;
  // The 404 round goes first, because a served file stays for the rest of the test.
  for (bool served : {false, true}) {
    if (served) Serve("version.txt", {"a.mp4,two\n"});
    EXPECT_TRUE(Schedule(before));
    EXPECT_EQ(engine.prefs().HasKey("LastUpdate"), before.has_value()) << served;
    if (before) {
      EXPECT_EQ(engine.prefs().GetString("LastUpdate"), *before) << served;
    }
  }
}

}  // namespace
}  // namespace aed::dltest
