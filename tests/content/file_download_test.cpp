// Covers src/content/file_download.cpp.
#include <memory>

#include "download_fixture.h"
#include "support/folder_syncs.h"
#include "support/read_only_folder.h"

namespace aed::dltest {
namespace {

using FileDownloadTest = DownloadFixture;

// The extra 17 bytes keep the size from being a whole number of megabytes or of transfer pieces.
constexpr size_t kVideoBytes = 3 * 1024 * 1024 + 17;

TEST_F(FileDownloadTest, StoresTheThreeFilesWithWholeNumberProgress) {
  const std::string video = Pattern(kVideoBytes);
  // Pieces of 64 KiB make 49 sends for this size, with a short wait between them, so the transfer
  // spans several frames and progress is reported more than twice.
  Serve(entry().videoName_url, {video, 200, true, std::string::npos, 0, 64 * 1024, 0.002});
  Serve(entry().bookmarkname_url, {kBookmarks});
  Serve(entry().bookPOIName_url, {kPois});
  StartDownload();
  // True before a single frame has run: the flag is set by the start itself.
  EXPECT_TRUE(main->IsDownloading);
  ASSERT_TRUE(RunDownload());

  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(main->IsDownloading);
  EXPECT_FALSE(PopUpOpen());
  EXPECT_EQ(ReadFile(Stored(entry().videoName_url)), video);
  EXPECT_EQ(ReadFile(Stored(entry().bookmarkname_url)), kBookmarks);
  EXPECT_EQ(ReadFile(Stored(entry().bookPOIName_url)), kPois);
  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"zoll_en.mp4", "zoll_en_bookmarks.txt", "zoll_en_poi.txt"}));
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
  // The video alone gets a size query; the small files are fetched directly, in this order.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"HEAD /zoll_en.mp4", "GET /zoll_en.mp4", "GET /zoll_en_bookmarks.txt",
                                              "GET /zoll_en_poi.txt"}));

  ASSERT_GT(progress.size(), 2u);
  for (size_t k = 0; k < progress.size(); ++k) {
    // A trip through int changes any value with a fraction, for example 41.5 to 41, so equality
    // means a whole number.
    EXPECT_EQ(progress[k], static_cast<float>(static_cast<int>(progress[k]))) << progress[k];
    EXPECT_LE(progress[k], 100.0f);
    if (k > 0) {
      EXPECT_GE(progress[k], progress[k - 1]);
    }
  }
  // No final report of 100 is demanded, just that progress got beyond zero.
  EXPECT_GT(progress.back(), 0.0f);

  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "NET:TEST REACHABILITY"));
  // The size is 3145745 / 1048576, which is 3.0000162 in single precision.
  EXPECT_TRUE(
      log.Contains(eng::LogLevel::Info, "Free disk space :100000 MB _  for file : 3.0000162 Additional Request: 50"));
  for (const char* tag : {"<VIDEO>", "<MARK>", "<POI>"}) {
    EXPECT_TRUE(log.Contains(std::string("NET:SEND WEB REQUEST (") + tag + ")")) << tag;
    EXPECT_TRUE(log.Contains(std::string("NET:WEB REQUEST DISPOSED (") + tag + ")")) << tag;
  }
  EXPECT_EQ(log.Count("API-Succes RESULT : True"), 1);  // the video's only
}

// Renamed into place and then flushed into the storage folder (itself
// flushed into the data folder when made): a power cut after the download
// keeps the files, not only their bytes. Archives too.
TEST_F(FileDownloadTest, TheStoredFilesNamesAreFlushedToDiskAfterTheirRename) {
  testsupport::FolderSyncs syncs;
  ServeEntry(Pattern(64 * 1024));
  StartDownload();
  ASSERT_TRUE(RunDownload());
  ASSERT_EQ(completed, 1);
  for (const std::string& name : {entry().videoName_url, entry().bookmarkname_url, entry().bookPOIName_url})
    EXPECT_TRUE(syncs.Flushed(Stored(name))) << name;
  EXPECT_TRUE(syncs.Flushed(dataDir.At("videos")));

  main->UseBundleSys = true;
  Serve("android/" + entry().bundleName_url, {MakeArchive()});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  ASSERT_EQ(completed, 2);
  EXPECT_TRUE(syncs.Flushed(Stored(entry().bundleName_url)));
}

// A failed request shows the no-connection pop-up with its file's code; the
// later files are still asked for; OK leads to the AED page and the caller's
// failure callback.
struct FailureCase {
  const char* name;
  // Fills the server. A file left out here is answered with 404.
  std::function<void(ContentServer&)> serve;
  // Adjusts the manager before the start; may be null.
  std::function<void(DownloadManager&)> tune;
  // A1 stands for the video, A2 for the bookmark file and A3 for the point-of-interest file, each
  // followed by the status of the answer, or 0 if none came.
  const char* code;
  // What remains in the folder right after the run, in sorted order to match StoreContents.
  std::vector<std::string> stored;
  // Lets googletest print the case by its name instead of dumping its bytes.
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class FileDownloadFailureTest : public DownloadFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileDownloadFailureTest, ShowsTheCodeAndNeverCompletes) {
  const FailureCase& c = GetParam();
  c.serve(server);
  // Both the answers and the settings have to be in place before the start.
  if (c.tune) c.tune(*downloads);
  StartDownload();
  ASSERT_TRUE(RunDownload());

  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(main->IsDownloading);
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpTitle(), "P_POPUP_NOCONNECTION_TITLE");
  EXPECT_EQ(PopUpDescription(), std::string("P_POPUP_NOCONNECTION_DESRIPTION\n  (") + c.code + ")");
  EXPECT_TRUE(SeenRequest("GET /zoll_en_poi.txt")) << "the point-of-interest file is asked for whatever came before";
  EXPECT_EQ(StoreContents(), c.stored);  // and never a ".part"
  // Only a failed video leads back to the AED page at once.
  const bool video = std::string(c.code).starts_with("Err:A1");
  // With the video intact the page is still the one chosen in the set-up.
  EXPECT_EQ(flow->currentPage(), video ? PageT::DaeSelector : PageT::SceneSelector);

  // A failed video has already led to the AED page, so the flow is moved away first. Arriving
  // there again then has to come from the click on OK.
  flow->SwitchPage(PageT::SceneSelector);
  popup->OnClickOk();
  EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  // One call in total, even where two or three files failed.
  EXPECT_EQ(failed, 1);
}

std::string Video() { return Pattern(kVideoBytes); }

// The video answered as given, the two small files as they should be.
std::function<void(ContentServer&)> WithVideo(const ServedFile& video) {
  return [video](ContentServer& s) {
    s.Put("/zoll_en.mp4", video);
    s.Put("/zoll_en_bookmarks.txt", {kBookmarks});
    s.Put("/zoll_en_poi.txt", {kPois});
  };
}

// The same answer with another size in its HEAD.
ServedFile Announcing(long long headLength, ServedFile file) {
  // The HEAD then announces one size while the GET sends the real body. With 1000 announced and
  // 3145745 bytes sent, the video is refused in spite of its status 200; the same goes for a short
  // HTML page behind an announced 233317.
  file.headLength = headLength;
  return file;
}

// What is left when the video alone fails.
const std::vector<std::string> kSmallFiles = {"zoll_en_bookmarks.txt", "zoll_en_poi.txt"};

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FileDownloadFailureTest,
    ::testing::Values(FailureCase{"BookmarkNotFound",
                                  [](ContentServer& s) {
                                    s.Put("/zoll_en.mp4", {Video()});
                                    s.Put("/zoll_en_poi.txt", {kPois});
                                  },
                                  nullptr,
                                  "Err:A2: 404",
                                  {"zoll_en.mp4", "zoll_en_poi.txt"}},
                      FailureCase{"ConnectionDroppedMidVideo", WithVideo({Video(), 200, true, kVideoBytes / 2}),
                                  nullptr, "Err:A1: 200", kSmallFiles},
                      FailureCase{"VideoServerStalls", WithVideo({Video(), 200, true, std::string::npos, 30}),
                                  [](DownloadManager& d) { d.timeouts.video = 0.5; }, "Err:A1: 0", kSmallFiles},
                      // A byte at a time, never quiet for the time-out: the floor on the speed ends it.
                      FailureCase{"VideoTrickles", WithVideo({Video(), 200, true, std::string::npos, 0, 1, 0.2}),
                                  [](DownloadManager& d) { d.timeouts.lowSpeedSeconds = 1; }, "Err:A1: 200",
                                  kSmallFiles},
                      FailureCase{"HeadUnderstatesTheSize", WithVideo(Announcing(1000, {Video()})), nullptr,
                                  "Err:A1: 200", kSmallFiles},
                      FailureCase{"NoContentForTheVideo", WithVideo(Announcing(233317, {"", 204})), nullptr,
                                  "Err:A1: 204", kSmallFiles},
                      FailureCase{"AnHtmlPageForTheVideo",
                                  WithVideo(Announcing(233317, {"<html><body>Down for maintenance</body></html>\n"})),
                                  nullptr, "Err:A1: 200", kSmallFiles},
                      // The pop-up keeps the code of the first request that failed.
                      FailureCase{"AllThreeFail",
                                  [](ContentServer& s) {
                                    s.Put("/zoll_en.mp4", {Video(), 200, true, kVideoBytes / 2});
                                    s.Put("/zoll_en_poi.txt", {"no", 403});
                                  },
                                  nullptr,
                                  "Err:A1: 200",
                                  {}},
                      FailureCase{"BookmarkAndPoiFail",
                                  [](ContentServer& s) {
                                    s.Put("/zoll_en.mp4", {Video()});
                                    s.Put("/zoll_en_poi.txt", {"no", 403});
                                  },
                                  nullptr,
                                  "Err:A2: 404",
                                  {"zoll_en.mp4"}},
                      FailureCase{"PoiForbidden",
                                  [](ContentServer& s) {
                                    s.Put("/zoll_en.mp4", {Video()});
                                    s.Put("/zoll_en_bookmarks.txt", {kBookmarks});
                                    s.Put("/zoll_en_poi.txt", {"no", 403});
                                  },
                                  nullptr,
                                  "Err:A3: 403",
                                  {"zoll_en.mp4", "zoll_en_bookmarks.txt"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(FileDownloadTest, OneDownloadAtATimeUntilItsLastRequestHasEnded) {
  Serve(entry().videoName_url, {Video(), 200, true, kVideoBytes / 2});
  // The 73 bytes go out eight at a time, ten pieces with a wait between them, which keeps this
  // request open for the checks below.
  Serve(entry().bookmarkname_url, {kBookmarks, 200, true, std::string::npos, 0, 8, 0.05});
  Serve(entry().bookPOIName_url, {kPois});
  StartDownload();
  ASSERT_TRUE(RunUntil([&] { return SeenRequest("GET /zoll_en_bookmarks.txt"); }));
  ASSERT_TRUE(PopUpOpen());  // the video failed; the bookmark file is on its way
  // The pop-up does not mean the end: the download counts as running until the remaining files
  // have been dealt with.
  EXPECT_TRUE(main->IsDownloading);

  StartDownload();  // beside the first, it would share its requests
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "A download is still running"));
  ASSERT_TRUE(RunDownload());
  EXPECT_FALSE(main->IsDownloading);
  const std::vector<std::string> seen = Seen();
  // A count is needed here, since the first download has already sent this HEAD and its mere
  // presence would prove nothing.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "HEAD /zoll_en.mp4"), 1);
  EXPECT_TRUE(SeenRequest("GET /zoll_en_poi.txt"));
  EXPECT_EQ(completed, 0);

  // Once it has ended, the next one starts.
  StartDownload();
  // The test ends with this download under way, which works because the server is destroyed after
  // the engine.
  EXPECT_TRUE(DownloadRunning());
}

TEST_F(FileDownloadTest, ACutVideoIsReportedAsNotStored) {
  Serve(entry().videoName_url, {Pattern(kVideoBytes), 200, true, 1000});
  Serve(entry().bookmarkname_url, {kBookmarks});
  Serve(entry().bookPOIName_url, {kPois});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "API-Succes RESULT : False"));
  // The status is reported as 200 even though the transfer failed, because the cut came after the
  // headers.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "API-PROBLEM RESULT : 200"));
  EXPECT_FALSE(log.Contains("NET:WEB REQUEST DISPOSED (<VIDEO>)"));
  // The two small files came, but without the video the set is not stored.
  EXPECT_FALSE(MainManager::IsVideoLocal(filter));
  // The IsVideoLocal call just above matters: in the failure cases, which do not make it, the two
  // small files are still in the folder after a cut video.
  EXPECT_EQ(StoreContents(), std::vector<std::string>{});
}

// A video cut after a good answer with a validator is continued by the next
// download, even after the failure pop-up's confirmation aborted the first.
TEST_F(FileDownloadTest, ACutVideoIsContinuedByTheNextDownload) {
  ServedFile video{Pattern(kVideoBytes), 200, true, 1000};
  video.etag = "\"v1\"";
  video.ranges = true;
  Serve(entry().videoName_url, video);
  Serve(entry().bookmarkname_url, {kBookmarks});
  Serve(entry().bookPOIName_url, {kPois});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  MainManager::AbortCurrentDownload();  // what the AED page does on the pop-up's OK
  EXPECT_FALSE(MainManager::IsVideoLocal(filter));
  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"zoll_en.mp4.part", "zoll_en.mp4.part.meta"}));

  video.cutAfter = std::string::npos;
  Serve(entry().videoName_url, video);
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_TRUE(SeenRequest("GET /zoll_en.mp4 Range: bytes=1000-"));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
  EXPECT_EQ(ReadFile(Stored(entry().videoName_url)), Pattern(kVideoBytes));
  EXPECT_EQ(StoreContents(), (std::vector<std::string>{"zoll_en.mp4", "zoll_en_bookmarks.txt", "zoll_en_poi.txt"}));
}

// A size query without a usable size ends the download before the video,
// with the query's code in the pop-up.
TEST_F(FileDownloadTest, ASizeQueryWithoutAUsableSizeEndsBeforeTheVideo) {
  struct Case {
    const char* name;
    ServedFile file;
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"no length", {Pattern(1000), 200, false}, "Err:A1: 200", "No usable Content-Length"},
      // Its 25 bytes are the error page's, not the video's.
      {"server error", {"<h1>Internal error</h1>\n", 500}, "Err:A1: 500", "The size query for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(entry().videoName_url, c.file);
    // The server's list keeps growing over the rounds, so each round compares just what was added
    // after this point.
    const size_t seenBefore = Seen().size();
    const int failedBefore = failed;
    log.Clear();
    StartDownload();
    ASSERT_TRUE(RunDownload());
    const std::vector<std::string> seen = Seen();
    EXPECT_EQ(std::vector<std::string>(seen.begin() + seenBefore, seen.end()),
              std::vector<std::string>{"HEAD /zoll_en.mp4"});
    EXPECT_FALSE(main->IsDownloading);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.error));
    // The free-space check has no size to work with and is not reached.
    EXPECT_FALSE(log.Contains("Free disk space"));
    ASSERT_TRUE(PopUpOpen());
    EXPECT_EQ(PopUpDescription(), std::string("P_POPUP_NOCONNECTION_DESRIPTION\n  (") + c.code + ")");
    popup->OnClickOk();
    // The caller's failure callback runs on OK here, where the same kind of early end in the
    // archive download leaves the caller out.
    EXPECT_EQ(failed, failedBefore + 1);
    EXPECT_EQ(completed, 0);
  }
}

TEST_F(FileDownloadTest, AVideoOfTwoGibibytesOrMoreIsSized) {
  ServedFile video{Pattern(1000)};
  // This is 3221225472 bytes, past the 32-bit signed limit of 2147483647. The body can be tiny
  // because the download is refused after the HEAD.
  video.headLength = 3LL << 30;
  Serve(entry().videoName_url, video);
  device().freeMegabytes = 3000;
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "No usable Content-Length"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Free disk space :3000 MB _  for file : 3072 Additional Request: 50"));
  ASSERT_TRUE(PopUpOpen());
  // The need is 3072 + 50 = 3122 MB, above the 3000 that are free.
  EXPECT_EQ(PopUpDescription(), "P_POPUP_SPACE_DESCRIPTION\n  (Need: (3122MB))");
  EXPECT_FALSE(main->IsDownloading);
}

// A 1 MiB video with the 50 MB margin needs more than 51 free megabytes.
struct SpaceCase {
  long long freeMegabytes;
  // Whether the video's GET is sent at all.
  bool proceeds;
  friend void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.freeMegabytes << " MB free"; }
};

class FreeSpaceTest : public DownloadFixture, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpaceTest, NeedsStrictlyMoreThanTheSizeAndTheMargin) {
  ServeEntry(Pattern(1024 * 1024));
  // A stale file of the entry is removed by the refusal's abort.
  WriteFile(Stored(entry().bookmarkname_url), "stale");
  device().freeMegabytes = GetParam().freeMegabytes;
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_FALSE(main->IsDownloading);
  // The need is 1 + 50 = 51 MB, so 51 free megabytes are still refused and 52 are the first to
  // pass.
  EXPECT_EQ(SeenRequest("GET /zoll_en.mp4"), GetParam().proceeds);
  if (GetParam().proceeds) {
    EXPECT_EQ(completed, 1);
    return;
  }
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpTitle(), "P_POPUP_SPACE_TITLE");
  EXPECT_EQ(PopUpDescription(), "P_POPUP_SPACE_DESCRIPTION\n  (Need: (51MB))");
  // A lack of space leads back to the scene page, where a connection problem leads to the AED
  // page.
  EXPECT_EQ(popup->BackPage(), PageT::SceneSelector);
  EXPECT_FALSE(Exists(entry().bookmarkname_url));
  // A refusal for space calls neither callback; the counts cannot be negative, so a zero sum means
  // both are zero.
  EXPECT_EQ(completed + failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Margins, FreeSpaceTest,
                         ::testing::Values(SpaceCase{50, false}, SpaceCase{51, false}, SpaceCase{52, true}));

// A full disk while a file is written: the space pop-up with what is needed,
// not a connection problem, and nothing of the entry is kept. The ".part"
// stands for a full disk: every write to /dev/full fails for lack of space.
TEST_F(FileDownloadTest, AFullDiskDuringTheDownloadShowsTheSpacePopUp) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  struct Case {
    const char* name;
    bool archive;
    std::string fullFile;
  };
  const Case cases[] = {{"video", false, entry().videoName_url},
                        {"bookmark file", false, entry().bookmarkname_url},
                        {"point-of-interest file", false, entry().bookPOIName_url},
                        {"archive", true, entry().bundleName_url}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->UseBundleSys = c.archive;
    ServeEntry(Pattern(1024 * 1024));
    Serve("android/" + entry().bundleName_url, {Pattern(1024 * 1024)});
    fs::create_directories(Stored(""));
    fs::create_symlink("/dev/full", Stored(c.fullFile + ".part"));
    log.Clear();
    StartDownload();
    ASSERT_TRUE(RunDownload());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No space left on device"));
    ASSERT_TRUE(PopUpOpen());
    EXPECT_EQ(PopUpTitle(), "P_POPUP_SPACE_TITLE");
    EXPECT_EQ(PopUpDescription(), "P_POPUP_SPACE_DESCRIPTION\n  (Need: (51MB))");
    EXPECT_FALSE(main->IsDownloading);
    EXPECT_EQ(StoreContents(), std::vector<std::string>{});
    EXPECT_EQ(completed + failed, 0);
    popup->OnClickOk();
  }
}

// A data folder that cannot be written is no connection problem: the
// store's own pop-up with its file's code, in either language, and nothing
// of the entry is kept.
TEST_F(FileDownloadTest, AReadOnlyDataFolderShowsTheStoresPopUpNotTheConnections) {
  enum class Lock { DataFolder, StorageFolder, BookmarkInTheWay };
  struct Case {
    const char* name;
    bool archive;
    Lock lock;
    const char* code;
  };
  const Case cases[] = {{"video, no storage folder yet", false, Lock::DataFolder, "Err:F1"},
                        {"archive", true, Lock::StorageFolder, "Err:F1"},
                        {"bookmark file", false, Lock::BookmarkInTheWay, "Err:F2"}};
  ServeEntry(Pattern(64 * 1024));
  Serve("android/" + entry().bundleName_url, {MakeArchive()});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->UseBundleSys = c.archive;
    fs::remove_all(Stored(""));
    if (c.lock != Lock::DataFolder) fs::create_directories(Stored(""));
    // A folder where the bookmark file's ".part" goes: the video stores, the bookmark file cannot.
    if (c.lock == Lock::BookmarkInTheWay) fs::create_directories(Stored(entry().bookmarkname_url + ".part"));
    // Held by pointer: GCC takes an optional of it for uninitialised in the debug build.
    std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
    if (c.lock != Lock::BookmarkInTheWay) {
      readOnly = std::make_unique<testsupport::ReadOnlyFolder>(c.lock == Lock::DataFolder ? dataDir.path().string()
                                                                                          : Stored(""));
      if (!readOnly->Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
    }
    log.Clear();
    StartDownload();
    ASSERT_TRUE(RunDownload());
    ASSERT_TRUE(PopUpOpen());
    EXPECT_EQ(PopUpTitle(), "P_POPUP_STORAGE_TITLE");
    EXPECT_EQ(PopUpDescription(), std::string("P_POPUP_STORAGE_DESCRIPTION\n  (") + c.code + ")");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "the data folder cannot be written"));
    EXPECT_FALSE(main->IsDownloading);
    EXPECT_EQ(completed + failed, 0);
    EXPECT_FALSE(fs::exists(Stored(entry().videoName_url)));
    popup->OnClickOk();
    readOnly.reset();
  }
}

// A bookmark or point-of-interest answer that never ends stops at its cap,
// as the version file does: the request fails with its pop-up and nothing of
// the file is stored, so the entry is not local.
TEST_F(FileDownloadTest, AnEndlessTextFileStopsAtItsCap) {
  struct Case {
    const char* name;
    std::string file;
    const char* code;
    const char* tag;
  };
  for (const Case& c : {Case{"bookmark file", entry().bookmarkname_url, "Err:A2: 200", "<MARK>"},
                        Case{"point-of-interest file", entry().bookPOIName_url, "Err:A3: 200", "<POI>"}}) {
    SCOPED_TRACE(c.name);
    ServeEntry(Pattern(1024));
    Serve(c.file, {Pattern(3 * 1024 * 1024), 200, false});
    log.Clear();
    completed = failed = 0;
    StartDownload();
    ASSERT_TRUE(RunDownload());
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warn, std::string("NET:") + c.tag + " the body is longer than 1048576 bytes"));
    ASSERT_TRUE(PopUpOpen());
    EXPECT_EQ(PopUpDescription(), std::string("P_POPUP_NOCONNECTION_DESRIPTION\n  (") + c.code + ")");
    EXPECT_FALSE(Exists(c.file));
    EXPECT_FALSE(Exists(c.file + ".part"));
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(main->IsDownloading);
    popup->OnClickOk();
    EXPECT_FALSE(MainManager::IsVideoLocal(filter));
  }
}

// A text file has no size query, so the room check counts it at its cap (1 MB
// beside the margin of 50): with room for a 1 KiB video but 51 MB free when a
// text file is due, the download ends with the space pop-up before asking for
// it, and nothing of the entry is kept.
TEST_F(FileDownloadTest, NoRoomForATextFileEndsTheDownloadWithTheSpacePopUp) {
  struct Case {
    const char* name;
    long long freeAtFirst;  // 51 from the start, or only once the bookmark file is on its way
    const char* unasked;
  };
  for (const Case& c : {Case{"bookmark file", 51, "GET /zoll_en_bookmarks.txt"},
                        Case{"point-of-interest file", 52, "GET /zoll_en_poi.txt"}}) {
    SCOPED_TRACE(c.name);
    ServeEntry(Pattern(1024));
    Serve(entry().bookmarkname_url, {kBookmarks, 200, true, std::string::npos, 0.3});
    device().freeMegabytes = c.freeAtFirst;
    completed = failed = 0;
    StartDownload();
    ASSERT_TRUE(RunUntil([&] { return SeenRequest("GET /zoll_en_bookmarks.txt") || !DownloadRunning(); }));
    device().freeMegabytes = 51;
    ASSERT_TRUE(RunDownload());
    EXPECT_TRUE(SeenRequest("GET /zoll_en.mp4"));
    EXPECT_FALSE(SeenRequest(c.unasked));
    ASSERT_TRUE(PopUpOpen());
    EXPECT_EQ(PopUpTitle(), "P_POPUP_SPACE_TITLE");
    EXPECT_EQ(PopUpDescription(), "P_POPUP_SPACE_DESCRIPTION\n  (Need: (51MB))");
    EXPECT_EQ(StoreContents(), std::vector<std::string>{});
    EXPECT_FALSE(main->IsDownloading);
    EXPECT_EQ(completed + failed, 0);
    popup->OnClickOk();
  }
}

TEST_F(FileDownloadTest, AbortDuringTheVideoLeavesNoneOfTheFourFiles) {
  // Pieces of 16 KiB with a wait of 0.02 s stretch the video over about 193 sends, leaving ample
  // time to abort in the middle.
  Serve(entry().videoName_url, {Pattern(kVideoBytes), 200, true, std::string::npos, 0, 16 * 1024, 0.02});
  Serve(entry().bookmarkname_url, {kBookmarks});
  Serve(entry().bookPOIName_url, {kPois});
  // Files from an earlier time, the archive included, so the abort has to remove more than what
  // this run has written.
  for (const std::string* name : {&entry().bundleName_url, &entry().bookmarkname_url, &entry().bookPOIName_url})
    WriteFile(Stored(*name), "left from before");
  StartDownload();
  // Waits for real progress, so that the abort meets a partly written file and not a download
  // still at its size query.
  ASSERT_TRUE(RunUntil([&] { return !progress.empty() && progress.back() > 0; }));
  ASSERT_TRUE(fs::exists(Stored(entry().videoName_url) + ".part"));

  MainManager::AbortCurrentDownload();
  EXPECT_FALSE(main->IsDownloading);
  EXPECT_FALSE(DownloadRunning());
  EXPECT_EQ(StoreContents(), std::vector<std::string>{});
  const size_t reports = progress.size();
  // Half a second of engine time, in which a routine or transfer still alive would report again or
  // ask for the next file.
  for (int k = 0; k < 30; ++k) engine.Tick(1.0 / 60);
  EXPECT_EQ(progress.size(), reports);
  EXPECT_FALSE(SeenRequest("GET /zoll_en_bookmarks.txt"));
  EXPECT_EQ(completed + failed, 0);
}

TEST_F(FileDownloadTest, AbortWithoutADownloadTouchesNothing) {
  for (const std::string* name : {&entry().videoName_url, &entry().bookmarkname_url, &entry().bookPOIName_url})
    WriteFile(Stored(*name), "stored");
  // Nothing is running, so the stored set stays. The same call during a download would delete
  // these files, as the test before shows.
  downloads->AbortDownload();
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
}

// An address given with credentials reaches no log line with them.
TEST_F(FileDownloadTest, ALoggedAddressShowsNoCredentials) {
  downloads->serverUrl = "http://trainer:s3cret@127.0.0.1:1/";
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "The size query for http://***@127.0.0.1:1/zoll_en.mp4 failed"));
  for (const eng::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find("s3cret"), std::string::npos) << e.text;
}

TEST_F(FileDownloadTest, WithoutNetworkNothingIsSent) {
  ServeEntry("video");
  device().networkReachable = false;
  StartDownload();
  // Checked before any frame has run: the start itself refuses and no routine is created.
  EXPECT_FALSE(DownloadRunning());
  EXPECT_FALSE(main->IsDownloading);
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpDescription(), "P_POPUP_NOCONNECTION_DESRIPTION\n  (Err:000)");
  popup->OnClickOk();
  EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  // Clicking OK leads to the AED page but does not call the caller's failure callback, since the
  // download never began.
  EXPECT_EQ(failed, 0);
  // Gives a request that was queued by mistake the chance to reach the server before the list is
  // checked.
  for (int k = 0; k < 10; ++k) engine.Tick(1.0 / 60);
  EXPECT_TRUE(Seen().empty());
}

TEST_F(FileDownloadTest, ASelectionTheDatabaseCannotServeIsRefused) {
  // entry() reads this same record, so the files are served under the changed name and an
  // attempted download would find an answer.
  downloads->DBvideo.front().bookmarkname_url = "../outside.txt";
  ServeEntry("video");
  StartDownload();
  EXPECT_FALSE(DownloadRunning());
  EXPECT_FALSE(main->IsDownloading);
  // The refusal has its own message without an error code, unlike the connection failures.
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpDescription(), "P_POPUP_NOVIDEO_DESCRITPION");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "File name refused"));
  // The name climbs out of the videos folder, so a stored file would have landed here in the data
  // folder.
  EXPECT_FALSE(fs::exists(dataDir.At("outside.txt")));
  for (int k = 0; k < 10; ++k) engine.Tick(1.0 / 60);
  EXPECT_TRUE(Seen().empty());
}

}  // namespace
}  // namespace aed::dltest
