// Covers src/content/store_names.cpp, src/content/stale_parts.cpp, src/content/download_manager.cpp.
#include "download_fixture.h"

namespace aed::dltest {
namespace {

using LocalStoreTest = DownloadFixture;

TEST_F(LocalStoreTest, APartialSetIsRemovedByThePresenceCheck) {
  WriteFile(Stored(entry().videoName_url), "video");
  WriteFile(Stored(entry().bookmarkname_url), kBookmarks);
  // The check is more than a query: the point-of-interest file is missing, so it returns false and
  // deletes the two files that are there.
  EXPECT_FALSE(downloads->IsVideoExistInLocal(filter));
  EXPECT_EQ(StoreContents(), std::vector<std::string>{});
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "Video has been removed because no bookmarkFile  name = zoll_en.mp4"));
  EXPECT_TRUE(
      log.Contains(eng::LogLevel::Warn, "bookMark has been removed because no video name = zoll_en_bookmarks.txt"));
  // One warning per deleted file. The count has to be read before the second check below, which
  // logs a third.
  EXPECT_EQ(log.Count("has been removed"), 2);

  // Only the point-of-interest file left: it goes, under the same warning text.
  WriteFile(Stored(entry().bookPOIName_url), kPois);
  EXPECT_FALSE(downloads->IsVideoExistInLocal(filter));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "bookMark has been removed because no video name = zoll_en_poi.txt"));
  EXPECT_EQ(StoreContents(), std::vector<std::string>{});
}

// A ".part" is never a stored file, and at start-up the ones no later
// download continues go: a week without writing, or no entry of that name.
TEST_F(LocalStoreTest, UnfinishedDownloadsAreNotStoredAndStaleOnesGoAtStart) {
  const std::string video = entry().videoName_url;
  WriteFile(Stored(video + ".part"), "half a video");
  WriteFile(Stored(video + ".part.meta"), "validator");
  WriteFile(Stored(entry().bookmarkname_url), kBookmarks);
  WriteFile(Stored(entry().bookPOIName_url), kPois);
  EXPECT_FALSE(downloads->IsVideoExistInLocal(filter));
  EXPECT_TRUE(Exists(video + ".part"));  // kept for the download that continues it

  WriteFile(Stored(video + ".part"), "half a video");
  WriteFile(Stored(entry().bundleName_url + ".part"), "a week old");
  fs::last_write_time(Stored(entry().bundleName_url + ".part"),
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
  WriteFile(Stored("retired/old_en.mp4.part"), "no entry has this name");
  WriteFile(Stored("retired/old_en.mp4.part.meta"), "validator");
  WriteFile(Stored("notes.part.txt"), "not a download");
  downloads->Start();
  EXPECT_TRUE(Exists(video + ".part"));
  EXPECT_TRUE(Exists(video + ".part.meta"));
  EXPECT_FALSE(Exists(entry().bundleName_url + ".part"));
  EXPECT_FALSE(Exists("retired/old_en.mp4.part"));
  EXPECT_FALSE(Exists("retired/old_en.mp4.part.meta"));
  EXPECT_TRUE(Exists("notes.part.txt"));
  EXPECT_TRUE(
      log.Contains(eng::LogLevel::Info, "Removed an unfinished download: " + Stored("retired/old_en.mp4.part")));
}

TEST_F(LocalStoreTest, AWholeSetIsKeptAndTheArchiveIsCheckedAlone) {
  for (const std::string* name : {&entry().videoName_url, &entry().bookmarkname_url, &entry().bookPOIName_url})
    WriteFile(Stored(*name), "x");
  EXPECT_TRUE(downloads->IsVideoExistInLocal(filter));
  EXPECT_FALSE(downloads->IsBundleInLocal(filter));
  WriteFile(Stored(entry().bundleName_url), MakeArchive());
  EXPECT_TRUE(downloads->IsBundleInLocal(filter));
  main->UseBundleSys = true;
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
  // Three loose files plus the archive: neither check deleted anything.
  EXPECT_EQ(StoreContents().size(), 4u);
}

TEST_F(LocalStoreTest, ASelectionWithoutAnEntryIsNotLocal) {
  const VideoFilter other{ScenarioT::Pediatrico, DaeT::Philips, LanguageT::it};
  EXPECT_FALSE(downloads->IsVideoExistInLocal(other));
  EXPECT_FALSE(downloads->IsBundleInLocal(other));
  EXPECT_EQ(log.Count("VIDEO DB NOT FOUND BASE ON FILTER  = _Pediatrico_Philips_it"), 2);
}

TEST_F(LocalStoreTest, TheFirstOfTwoEntriesForASelectionServesIt) {
  VideoDataToSelect second = entry();
  second.videoName_url = "other.mp4";
  downloads->DBvideo.push_back(second);
  // Compares addresses, so an equal copy would not pass. front() is read after push_back, which
  // may have moved the elements.
  EXPECT_EQ(downloads->GetVideo(filter), &downloads->DBvideo.front());
}

TEST_F(LocalStoreTest, LocalPathsDropTrailingLineEndsAndSpaces) {
  EXPECT_EQ(DownloadManager::LocalPath("zoll_en.mp4 \r\n"), Stored("zoll_en.mp4"));
  EXPECT_EQ(DownloadManager::LocalPath("sub/zoll en.mp4"), Stored("sub/zoll en.mp4"));
  // An empty name gives an empty path and not the folder itself, so a blank database field cannot
  // point at the whole store.
  EXPECT_EQ(DownloadManager::LocalPath(""), "");
}

// A database name is joined to the storage folder only when it stays inside.
TEST_F(LocalStoreTest, NamesThatLeaveTheStorageFolderAreRefused) {
  WriteFile(dataDir.At("prefs.json"), "{}");
  WriteFile(dataDir.At("videos/keep.txt"), "keep");
  // "sub/../../prefs.json" climbs out behind a normal start, and "a/..\n" ends in a parent step
  // once its line end is dropped; it names the folder, not a file in it.
  for (const char* name : {"../prefs.json", "/etc/hostname", "sub/../../prefs.json", "..", "a/..\n"}) {
    log.Clear();
    EXPECT_EQ(DownloadManager::LocalPath(name), "") << name;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "File name refused")) << name;
  }
  // A reference into the live database, so the deletion and the presence check below both meet the
  // bad names.
  VideoDataToSelect& v = downloads->DBvideo.front();
  v.videoName_url = "../prefs.json";
  v.bundleName_url = "/etc/hostname";
  downloads->DeleteAllVideoFile();
  EXPECT_FALSE(downloads->IsVideoExistInLocal(filter));
  EXPECT_TRUE(fs::exists(dataDir.At("prefs.json")));
  EXPECT_TRUE(fs::exists(dataDir.At("videos/keep.txt")));
  // Names that only look odd are files of the store.
  EXPECT_EQ(DownloadManager::LocalPath("..video.mp4"), Stored("..video.mp4"));
  // Dots are refused as a whole ".." step, not inside a name, and "./" is passed through
  // unchanged.
  EXPECT_EQ(DownloadManager::LocalPath("a/./b..mp4"), Stored("a/./b..mp4"));
}

TEST_F(LocalStoreTest, DeletingRemovesTheFourFilesAndKeepsTheVersionFile) {
  downloads->DeleteAllVideoFile();  // nothing stored yet
  for (const std::string* name :
       {&entry().bundleName_url, &entry().videoName_url, &entry().bookmarkname_url, &entry().bookPOIName_url})
    WriteFile(Stored(*name), "x");
  WriteFile(Stored("version.txt"), "zoll_en.mp4,1\n");
  // No field of the entry names version.txt, so a deletion that goes by the entry's four names
  // leaves it.
  MainManager::DeleteAllVideoSaved();
  EXPECT_EQ(StoreContents(), std::vector<std::string>{"version.txt"});
}

TEST_F(LocalStoreTest, VideoDataIsReadFromTheStoredTexts) {
  WriteFile(Stored(entry().bookmarkname_url), std::string("\xEF\xBB\xBF") + kBookmarks);
  WriteFile(Stored(entry().bookPOIName_url), kPois);
  ParseResult<VideoData> data = entry().GetVideoData();
  ASSERT_TRUE(data) << data.error;
  ASSERT_EQ(data.value->getBookMarks().size(), 2u);
  EXPECT_EQ(data.value->getpois().size(), 2u);

  fs::remove(Stored(entry().bookPOIName_url));
  // One missing text fails the whole read, although the bookmark file is still there.
  EXPECT_FALSE(entry().GetVideoData());
}

}  // namespace
}  // namespace aed::dltest
