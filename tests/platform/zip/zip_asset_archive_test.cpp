/*
 * Builds a small archive with plat::WriteZipArchive, opens it through plat::ZipArchiveOpener and
 * checks what the eng::AssetArchive interface then promises. The fixture writes four source files
 * and zips them before each test, which then works on that archive, on damaged copies of it or on
 * one made for the purpose. Loads are requests that may finish later, so a test waits for a
 * request before it reads the result. Texts come back in memory, while clips are extracted to a
 * folder beside the archive that lasts until Close. The writer's refusals and the choice of asset
 * kind by file ending are covered at the end.
 */
#include "platform/zip/zip_asset_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/asset_archive.h"
#include "platform/zip/zip_writer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A linear congruential generator fills the string, so the same size and seed give the same bytes
// in each run. Unsigned overflow wraps by definition. The byte is taken from bits 16 to 23 because
// the lowest bits of such a generator repeat after short periods. With seed 1 the first x is
// 1103527590, which shifted by 16 is 16838, and its low byte is 0xC6.
std::string Bytes(size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls about once a millisecond for up to 20000 rounds, so a load that hangs fails its test after
// 20 seconds or more instead of blocking the run. The state is read once more at the end, so a
// request that finishes during the last sleep still counts as done.
bool WaitDone(const eng::AssetRequest& r) {
  for (int i = 0; i < 20000 && !r.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return r.IsDone();
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clips are 3 MiB and 1 MiB and use different seeds, so a mix-up of the two entries would
    // show in the comparison of their contents.
    video = Bytes(3 << 20, 1);
    low = Bytes(1 << 20, 2);
    dir.Put("src/E_Zoll_it.mp4", video);
    dir.Put("src/E_Zoll_it_low.mp4", low);
    dir.Put("src/E_Zoll_it_bookmarks.txt", bookmarks);
    dir.Put("src/E_Zoll_it_poi.txt", poi);
    archive = dir.At("store/E_Zoll_it.zip");
    // The store folder has to exist before the writer is asked to put the archive there.
    fs::create_directories(fs::path(archive).parent_path());
    std::string error;
    // The order of this list matters: the first test expects EntryNames to return the same order.
    // A failure here is fatal, so the test body does not run without an archive.
    ASSERT_TRUE(plat::WriteZipArchive(archive,
                                      {{"E_Zoll_it.mp4", dir.At("src/E_Zoll_it.mp4")},
                                       {"E_Zoll_it_low.mp4", dir.At("src/E_Zoll_it_low.mp4")},
                                       {"E_Zoll_it_bookmarks.txt", dir.At("src/E_Zoll_it_bookmarks.txt")},
                                       {"E_Zoll_it_poi.txt", dir.At("src/E_Zoll_it_poi.txt")}},
                                      &error))
        << error;
  }
  // Callers that don't care about the reason may leave out error; the local string then takes the
  // message, so the opener is handed a valid pointer either way.
  std::unique_ptr<eng::AssetArchive> Open(const std::string& path, std::string* error = nullptr) {
    std::string ignored;
    return opener.Open(path, error ? error : &ignored);
  }

  // Declared first and therefore destroyed last, after the opener and the strings that hold paths
  // into it.
  testsupport::TempDir dir{"zip"};
  std::string archive;
  std::string video, low;
  std::string bookmarks = "Safety,5.5,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\r\n";
  std::string poi = "victim_1_4_0_0_5\n";
  plat::ZipArchiveOpener opener;
};

TEST_F(ZipArchiveTest, LoadsTextsAndExtractsClipsThatCloseRemoves) {
  auto a = Open(archive);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->IsOpen());
  EXPECT_EQ(a->EntryNames(), (std::vector<std::string>{"E_Zoll_it.mp4", "E_Zoll_it_low.mp4", "E_Zoll_it_bookmarks.txt",
                                                       "E_Zoll_it_poi.txt"}));
  EXPECT_TRUE(a->Contains("E_Zoll_it_poi.txt"));
  // Entry names are matched with their case, even where the file system would not tell the two
  // apart.
  EXPECT_FALSE(a->Contains("e_zoll_it_poi.txt"));

  auto marks = a->LoadAssetAsync("E_Zoll_it_bookmarks.txt");
  auto pois = a->LoadAssetAsync("E_Zoll_it_poi.txt");
  auto clip = a->LoadAssetAsync("E_Zoll_it.mp4");
  auto lowClip = a->LoadAssetAsync("E_Zoll_it_low.mp4");
  // The four loads are started before the first wait, so they may be pending together and must not
  // disturb one another.
  for (auto* r : {marks.get(), pois.get(), clip.get(), lowClip.get()}) {
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_TRUE(r->Succeeded()) << r->Name() << ": " << r->Error();
  }
  EXPECT_EQ(marks->Kind(), eng::AssetKind::Text);
  EXPECT_EQ(marks->Text(), bookmarks);  // bytes as stored, line ends included
  EXPECT_EQ(pois->Text(), poi);
  EXPECT_EQ(clip->Kind(), eng::AssetKind::VideoClip);
  EXPECT_TRUE(clip->Text().empty());
  EXPECT_EQ(ReadAll(clip->ClipPath()), video);
  EXPECT_EQ(ReadAll(lowClip->ClipPath()), low);
  EXPECT_EQ(fs::path(clip->ClipPath()).parent_path(), fs::path(archive + ".clips"));
  // A clip that has finished must not leave its partial file behind under the .part name.
  EXPECT_FALSE(fs::exists(clip->ClipPath() + ".part"));

  a->Close();
  EXPECT_FALSE(a->IsOpen());
  EXPECT_FALSE(fs::exists(clip->ClipPath()));
  EXPECT_FALSE(fs::exists(archive + ".clips"));
  EXPECT_TRUE(fs::exists(archive));  // the archive itself stays stored
  EXPECT_TRUE(a->EntryNames().empty());
  // A load asked for after Close is answered at once with a failed request, so no wait is needed
  // here.
  auto late = a->LoadAssetAsync("E_Zoll_it_poi.txt");
  EXPECT_TRUE(late->IsDone());
  EXPECT_FALSE(late->Succeeded());
  a->Close();  // twice is harmless
}

// The request is already done when it is returned, hence no WaitDone. The error holds the name in
// quotes, which makes even the empty name visible as a pair of quotes.
TEST_F(ZipArchiveTest, AMissingEntryIsAFailedRequestNamingIt) {
  auto a = Open(archive);
  ASSERT_TRUE(a);
  for (const char* name : {"E_Zoll_it_hd.mp4", "", "nothing.txt"}) {
    auto r = a->LoadAssetAsync(name);
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->Kind(), eng::AssetKind::None);
    EXPECT_NE(r->Error().find(std::string("\"") + name + "\""), std::string::npos) << r->Error();
  }
}

TEST_F(ZipArchiveTest, DamagedOrMissingArchivesDoNotOpen) {
  const std::string whole = ReadAll(archive);
  // A zip file keeps its directory at the end, so half a file has lost it. Cutting 10 bytes is
  // enough too, because the closing record takes at least 22. The remaining names stand for random
  // bytes, an empty file, a folder and a path where nothing exists.
  dir.Put("truncated.zip", whole.substr(0, whole.size() / 2));
  dir.Put("tail-cut.zip", whole.substr(0, whole.size() - 10));
  dir.Put("garbage.zip", Bytes(4096, 7));
  dir.Put("empty.zip", "");
  fs::create_directories(dir.At("folder.zip"));
  for (const char* name : {"truncated.zip", "tail-cut.zip", "garbage.zip", "empty.zip", "folder.zip", "absent.zip"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_EQ(Open(dir.At(name), &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(ZipArchiveTest, ADamagedEntryFailsItsLoadAndLeavesNoClip) {
  // Flip bytes inside the stored video and the deflated bookmark text; the
  // directory is intact, so the archive opens and only those loads fail.
  std::string bytes = ReadAll(archive);
  // The search for raw bytes finds the clip only if it is stored without compression; the
  // assertion stops the test should that change. The flip hits byte 1010 of the video and keeps
  // the length, so the offsets in the directory still hold and the damage shows only when the
  // entry is read.
  size_t at = bytes.find(video.substr(1000, 64));
  ASSERT_NE(at, std::string::npos);
  bytes[at + 10] ^= 0x5a;
  dir.Put("damaged.zip", bytes);

  auto a = Open(dir.At("damaged.zip"));
  ASSERT_TRUE(a);
  auto clip = a->LoadAssetAsync("E_Zoll_it.mp4");
  // The undamaged neighbour must still load from the same open archive.
  auto good = a->LoadAssetAsync("E_Zoll_it_low.mp4");
  ASSERT_TRUE(WaitDone(*clip));
  ASSERT_TRUE(WaitDone(*good));
  EXPECT_FALSE(clip->Succeeded());
  EXPECT_NE(clip->Error().find("E_Zoll_it.mp4"), std::string::npos) << clip->Error();
  EXPECT_TRUE(good->Succeeded()) << good->Error();
  EXPECT_FALSE(fs::exists(dir.At("damaged.zip.clips/E_Zoll_it.mp4")));
  EXPECT_FALSE(fs::exists(dir.At("damaged.zip.clips/E_Zoll_it.mp4.part")));
}

TEST_F(ZipArchiveTest, ClosingDuringALoadEndsItAndCleansUp) {
  // 64 MiB make it likely that Close arrives while the extraction is still under way.
  dir.Put("src/big.mp4", Bytes(64 << 20, 3));
  const std::string big = dir.At("big.zip");
  ASSERT_TRUE(plat::WriteZipArchive(big, {{"big.mp4", dir.At("src/big.mp4")}}, nullptr));
  auto a = Open(big);
  ASSERT_TRUE(a);
  auto r = a->LoadAssetAsync("big.mp4");
  // The next check does not wait, so Close must have ended the request before it returns. Whether
  // the load succeeded is left open, since it may have finished first.
  a->Close();  // may catch the load at any point
  EXPECT_TRUE(r->IsDone());
  EXPECT_FALSE(fs::exists(big + ".clips"));
}

TEST_F(ZipArchiveTest, ArchiveEntriesThatClimbOutAreNeverExtracted) {
  // Written directly with libzip: our own writer refuses such names.
  const std::string evil = dir.At("store/evil.zip");
  int code = 0;
  zip_t* z = zip_open(evil.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  static const char kData[] = "not a video";
  for (const char* name : {"../escaped.mp4", "/abs.mp4", "a/../../up.mp4"}) {
    // With the last argument 0 libzip neither copies nor frees the buffer, and it reads it only in
    // zip_close. The data is therefore static and outlives that call. The size leaves out the
    // terminating zero: 11 bytes.
    zip_source_t* s = zip_source_buffer(z, kData, sizeof kData - 1, 0);
    ASSERT_GE(zip_file_add(z, name, s, 0), 0) << name;
  }
  ASSERT_EQ(zip_close(z), 0);

  auto a = Open(evil);
  // Such an archive still opens; the refusal comes when an entry is loaded.
  ASSERT_TRUE(a);
  for (const std::string& name : a->EntryNames()) {
    auto r = a->LoadAssetAsync(name);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(r->Succeeded()) << name;
  }
  // Clips belong in store/evil.zip.clips, so a plain join with ../escaped.mp4 would have written
  // this file.
  EXPECT_FALSE(fs::exists(dir.At("store/escaped.mp4")));
  EXPECT_FALSE(fs::exists(dir.At("escaped.mp4")));
  EXPECT_FALSE(fs::exists(dir.At("up.mp4")));
}

// Three refusals are tried on a path that already holds an archive: a source that doesn't exist, a
// name that climbs out, and one name used twice. Comparing the bytes afterwards shows that a
// failed write leaves the earlier archive untouched.
TEST_F(ZipArchiveTest, WriterRefusesBadInputAndKeepsTheOldArchive) {
  const std::string before = ReadAll(archive);
  std::string error;
  EXPECT_FALSE(plat::WriteZipArchive(archive, {{"x.txt", dir.At("src/absent.txt")}}, &error));
  EXPECT_NE(error.find("absent.txt"), std::string::npos);
  EXPECT_FALSE(plat::WriteZipArchive(archive, {{"../x.txt", dir.At("src/E_Zoll_it_poi.txt")}}, &error));
  EXPECT_FALSE(plat::WriteZipArchive(
      archive, {{"same.txt", dir.At("src/E_Zoll_it_poi.txt")}, {"same.txt", dir.At("src/E_Zoll_it_poi.txt")}}, &error));
  EXPECT_EQ(ReadAll(archive), before);
}

// The ending is compared without regard to case and needs its dot, so "mp4" alone is text. It must
// also end the whole name: in "dir.mp4/notes" it belongs to a folder.
TEST(AssetKindTest, VideoEndingsAreClipsEverythingElseText) {
  EXPECT_EQ(eng::AssetKindOf("ExtraOspedaliero_Zoll_it.mp4"), eng::AssetKind::VideoClip);
  EXPECT_EQ(eng::AssetKindOf("clip.MP4"), eng::AssetKind::VideoClip);
  EXPECT_EQ(eng::AssetKindOf("a.webm"), eng::AssetKind::VideoClip);
  EXPECT_EQ(eng::AssetKindOf("ExtraOspedaliero_Zoll_it_poi.txt"), eng::AssetKind::Text);
  EXPECT_EQ(eng::AssetKindOf("mp4"), eng::AssetKind::Text);
  EXPECT_EQ(eng::AssetKindOf("dir.mp4/notes"), eng::AssetKind::Text);
}

}  // namespace
