// Covers src/content/archive_download.cpp.
#include "download_fixture.h"
#include "platform/zip/zip_writer.h"

namespace aed::dltest {
namespace {

class ArchiveDownloadTest : public DownloadFixture {
 protected:
  // The base set-up runs first because it adds the main manager on which the flag is set. With the
  // flag on, the runs below request the entry's single zip and not its separate files.
  void SetUp() override {
    DownloadFixture::SetUp();
    main->UseBundleSys = true;
  }

  // Starts one asset request and ticks the engine until it is done or ten seconds of real time
  // have passed. The bundle must already be open, since dataBundle() is dereferenced. A timeout is
  // recorded but not fatal, so the caller then gets an unfinished request.
  std::shared_ptr<eng::AssetRequest> Load(const std::string& name) {
    std::shared_ptr<eng::AssetRequest> r = entry().dataBundle()->LoadAssetAsync(name);
    EXPECT_TRUE(RunUntil([&] { return r->IsDone(); }, 10)) << name;
    return r;
  }
};

TEST_F(ArchiveDownloadTest, DownloadsOpensAndLoadsTheThreeAssets) {
  // The fourth value is where the server cuts the body; npos sends it whole, while the
  // cut-transfer test below passes half the size.
  Serve("android/zoll_en.zip", {MakeArchive(), 200, true, std::string::npos, 0, 64 * 1024, 0.002});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(main->IsDownloading);
  // Comparing the whole list also proves that nothing else was requested, such as the separate
  // video or bookmark files.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"HEAD /android/zoll_en.zip", "GET /android/zoll_en.zip"}));
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
  EXPECT_FALSE(progress.empty());
  EXPECT_TRUE(log.Contains("API-Succes RESULT : True"));
  EXPECT_TRUE(log.Contains("NET:WEB REQUEST DISPOSED (<VIDEO>)"));

  entry().LoadBundle();
  ASSERT_NE(entry().dataBundle(), nullptr);
  std::shared_ptr<eng::AssetRequest> clip = Load(entry().videoName_url);
  // The kind is asserted before ClipPath() is used, and the request's own error is printed if it
  // is not a clip.
  ASSERT_EQ(clip->Kind(), eng::AssetKind::VideoClip) << clip->Error();
  EXPECT_EQ(ReadFile(clip->ClipPath()), video);
  std::shared_ptr<eng::AssetRequest> lowClip = Load(entry().LowQualityVideoName());
  ASSERT_EQ(lowClip->Kind(), eng::AssetKind::VideoClip) << lowClip->Error();
  EXPECT_EQ(ReadFile(lowClip->ClipPath()), low);
  EXPECT_EQ(Load(entry().bookmarkname_url)->Text(), kBookmarks);
  EXPECT_EQ(Load(entry().bookPOIName_url)->Text(), kPois);

  // The path is copied before closing. The request is still held afterwards, so the file must
  // vanish because the bundle closed and not because the last request was released.
  const std::string clipPath = clip->ClipPath();
  entry().CloseBundle();
  EXPECT_EQ(entry().dataBundle(), nullptr);
  EXPECT_FALSE(fs::exists(clipPath));
  entry().CloseBundle();  // a second close does nothing
}

TEST_F(ArchiveDownloadTest, ADamagedArchiveIsLoggedAndNotOpened) {
  entry().CloseBundle();  // never opened: nothing happens
  // The text begins with a zip entry's signature but has no archive behind it, so opening must
  // fail on the contents and not on a missing file.
  WriteFile(Stored(entry().bundleName_url), "PK\x03\x04 not really a zip");
  entry().LoadBundle();
  EXPECT_EQ(entry().dataBundle(), nullptr);
  ASSERT_FALSE(log.Entries().empty());
  EXPECT_EQ(log.Entries().back().level, eng::LogLevel::Error);
  EXPECT_NE(log.Entries().back().text.find("zoll_en.zip"), std::string::npos) << log.Entries().back().text;

  fs::remove(Stored(entry().bundleName_url));
  // Cleared so that the last check sees only what the second load logs.
  log.Clear();
  entry().LoadBundle();  // no file: none, and nothing to say
  EXPECT_EQ(entry().dataBundle(), nullptr);
  EXPECT_TRUE(log.Entries().empty());
}

// Trailing characters are dropped while they are one of '.', 'm', 'p' or '4', then "_low.mp4" is
// added. "map.mp4" loses "p.mp4" and stops at 'a', giving "ma_low.mp4". "video.MP4" loses only the
// '4', as the capital 'P' is not in the set, and "clip.mkv" loses nothing.
TEST(LowQualityNameTest, DropsTheTrailingRunOfExtensionLetters) {
  const std::pair<const char*, const char*> cases[] = {{"zoll_en.mp4", "zoll_en_low.mp4"},
                                                       {"case4.mp4", "case_low.mp4"},
                                                       {"map.mp4", "ma_low.mp4"},
                                                       {"video.MP4", "video.MP_low.mp4"},
                                                       {"sub/clip.mp4", "sub/cli_low.mp4"},
                                                       {"mp4", "_low.mp4"},
                                                       {"clip", "cli_low.mp4"},
                                                       {"clip.mkv", "clip.mkv_low.mp4"}};
  for (const auto& [name, low] : cases) EXPECT_EQ(LowQualityName(name), low) << name;
}

// The file is 1 MB and the pop-up asks for 51, so 50 is the margin. Exactly 51 free is refused
// because the space must be strictly greater. The lone HEAD shows that the size is judged before
// the body is requested.
TEST_F(ArchiveDownloadTest, TooLittleSpaceShowsTheSpacePopUp) {
  Serve("android/zoll_en.zip", {Pattern(1024 * 1024)});
  device().freeMegabytes = 51;
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_FALSE(main->IsDownloading);
  EXPECT_EQ(Seen(), std::vector<std::string>{"HEAD /android/zoll_en.zip"});
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpDescription(), "P_POPUP_SPACE_DESCRIPTION\n  (Need: (51MB))");
  EXPECT_EQ(completed + failed, 0);
}

TEST_F(ArchiveDownloadTest, AServerErrorShowsItsCode) {
  StartDownload();  // nothing is served: 404
  ASSERT_TRUE(RunDownload());
  EXPECT_FALSE(main->IsDownloading);
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpDescription(), "P_POPUP_NOCONNECTION_DESRIPTION\n  (Err:A1: 404)");
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "API-PROBLEM RESULT : 404"));
  // Set-up left the flow on SceneSelector, so the failed download itself switched the page.
  EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  popup->OnClickOk();
  EXPECT_EQ(completed + failed, 0);  // the archive download leaves the caller out
  EXPECT_FALSE(Exists(entry().bundleName_url));
}

// Only an archive that opens with the entry's four assets is stored.
TEST_F(ArchiveDownloadTest, ABodyThatIsNotTheEntrysArchiveIsNotStored) {
  struct Case {
    const char* name;
    std::string body;
  };
  // Must come before the partial archive: MakeArchive writes the source files under src/ that the
  // partial one packs again.
  const std::string whole = MakeArchive();
  // Packed without the point-of-interest file.
  std::string error;
  const std::string partial = dataDir.At("src/partial.zip");
  ASSERT_TRUE(plat::WriteZipArchive(partial,
                                    {{entry().videoName_url, dataDir.At("src/video")},
                                     {entry().LowQualityVideoName(), dataDir.At("src/low")},
                                     {entry().bookmarkname_url, dataDir.At("src/marks")}},
                                    &error))
      << error;
  // The first body is no zip at all; the second is a valid zip that lacks one asset, so opening
  // alone is not enough to be accepted.
  const Case cases[] = {{"random bytes", Pattern(5000)}, {"an asset missing", ReadFile(partial)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve("android/zoll_en.zip", {c.body});
    // Without this the second case could pass on the message logged by the first.
    log.Clear();
    StartDownload();
    ASSERT_TRUE(RunDownload());
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(main->IsDownloading);
    EXPECT_FALSE(Exists(entry().bundleName_url));
    EXPECT_FALSE(MainManager::IsVideoLocal(filter));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "The downloaded archive zoll_en.zip is not usable"));
    ASSERT_TRUE(PopUpOpen());
    // The code is 200 because the transfer itself succeeded and only the check of the contents
    // failed.
    EXPECT_EQ(PopUpDescription(), "P_POPUP_NOCONNECTION_DESRIPTION\n  (Err:A1: 200)");
    EXPECT_EQ(flow->currentPage(), PageT::DaeSelector);
  }
  // The real archive afterwards is stored.
  Serve("android/zoll_en.zip", {whole});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  // Counts over the whole test, so the two refused bodies must have added nothing.
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
}

TEST_F(ArchiveDownloadTest, AStoredArchiveThatNoLongerOpensCountsAsNotStored) {
  WriteFile(Stored(entry().bundleName_url), MakeArchive());
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
  // Replaces a file that was just accepted, so the second answer cannot rest on the file's
  // existence or on the earlier result.
  WriteFile(Stored(entry().bundleName_url), Pattern(5000));
  EXPECT_FALSE(MainManager::IsVideoLocal(filter));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warn, "The stored archive zoll_en.zip is not usable"));
  // So choosing the model again downloads it.
  Serve("android/zoll_en.zip", {MakeArchive()});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(MainManager::IsVideoLocal(filter));
}

TEST_F(ArchiveDownloadTest, ACutTransferIsShownAndCallsTheCallersFailure) {
  const std::string archive = MakeArchive();
  Serve("android/zoll_en.zip", {archive, 200, true, archive.size() / 2});
  StartDownload();
  ASSERT_TRUE(RunDownload());
  // Unlike a refused body or a server error, a broken transfer runs the caller's failure callback,
  // and exactly once.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(log.Contains("API-Succes RESULT : False"));
  ASSERT_TRUE(PopUpOpen());
  EXPECT_EQ(PopUpDescription(), "P_POPUP_NOCONNECTION_DESRIPTION\n  (Err:A1: 200)");
  EXPECT_FALSE(Exists(entry().bundleName_url));
  // The partial file must go too, or half an archive would stay beside the store.
  EXPECT_FALSE(fs::exists(Stored(entry().bundleName_url) + ".part"));
}

}  // namespace
}  // namespace aed::dltest
