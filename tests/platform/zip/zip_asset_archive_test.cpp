// Covers src/platform/zip/zip_asset_archive.cpp, src/platform/zip/zip_writer.cpp.
#include "platform/zip/zip_asset_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/asset_archive.h"
#include "platform/zip/zip_writer.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Fills a string from a linear congruential generator, so the same size and seed give the same
// bytes on every run. Unsigned arithmetic wraps by definition. The byte is taken from bit 16 up
// because the lowest bits of such a generator repeat after very short periods.
std::string Bytes(size_t size, unsigned seed) {
  std::string s(size, '\0');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls for at least 20000 sleeps of a millisecond, about 20 seconds, then gives up and returns
// false, so a load that hangs fails its test and does not block the run.
bool WaitDone(const eng::AssetRequest& r) {
  for (int i = 0; i < 20000 && !r.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return r.IsDone();
}

// Rewrites the uncompressed size an archive declares for `name`, in its
// local header and in its central directory entry alike.
void DeclareSize(const std::string& path, const std::string& name, std::uint32_t size) {
  std::string z = ReadAll(path);
  // Walks over every occurrence of a header signature and changes the size in the one whose name
  // matches. The three positions count from the start of the signature, as the two kinds of header
  // lay out the same fields differently.
  auto patch = [&](std::string_view signature, size_t nameLengthAt, size_t nameAt, size_t sizeAt) {
    int patched = 0;
    for (size_t at = z.find(signature); at != std::string::npos; at = z.find(signature, at + 4)) {
      // Name lengths are two bytes, low byte first. Going through unsigned char keeps a byte above
      // 0x7F from turning negative.
      const size_t length = static_cast<unsigned char>(z[at + nameLengthAt]) |
                            static_cast<size_t>(static_cast<unsigned char>(z[at + nameLengthAt + 1])) << 8;
      if (z.compare(at + nameAt, length, name) != 0 || length != name.size()) continue;
      // Low byte first as well: 1000, which is 0x3E8, is written as E8 03 00 00.
      for (size_t k = 0; k < 4; ++k) z[at + sizeAt + k] = static_cast<char>(size >> (8 * k));
      ++patched;
    }
    // Each kind of header must name the entry exactly once; otherwise the archive is not the one
    // the test means to make.
    EXPECT_EQ(patched, 1) << name;
  };
  // Only the uncompressed size changes. The compressed size, the checksum and the data stay as
  // they were, so the declared size alone disagrees with the content.
  patch(std::string_view("PK\x03\x04", 4), 26, 30, 22);
  patch(std::string_view("PK\x01\x02", 4), 28, 46, 24);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << z;
}

// An archive made with libzip whose entries are all deflated, as a zip bomb
// is: `entries` are names and sizes of zeros.
void WriteDeflated(const std::string& path, const std::vector<std::pair<std::string, size_t>>& entries) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  std::vector<std::string> data;
  // libzip does not copy these buffers and reads them only in zip_close, so they must stay where
  // they are until then. Reserving up front keeps the vector from moving its strings while
  // pointers to them are held.
  data.reserve(entries.size());
  for (const auto& [name, size] : entries) {
    data.emplace_back(size, '\0');
    zip_source_t* source = zip_source_buffer(z, data.back().data(), data.back().size(), 0);
    const zip_int64_t index = zip_file_add(z, name.c_str(), source, 0);
    ASSERT_GE(index, 0) << name;
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  }
  // The compression and the writing happen here, so a failure to write the file shows up only in
  // this result.
  ASSERT_EQ(zip_close(z), 0);
}

// Gives each test a fresh folder with a four-entry archive made by the project's own writer, and
// keeps the source bytes in members so that what the reader returns can be compared with them.
class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Different seeds and sizes, 3 MiB and 1 MiB, make a mix-up between the two clips visible.
    video = Bytes(3 << 20, 1);
    low = Bytes(1 << 20, 2);
    dir.Put("src/E_Zoll_it.mp4", video);
    dir.Put("src/E_Zoll_it_low.mp4", low);
    dir.Put("src/E_Zoll_it_bookmarks.txt", bookmarks);
    dir.Put("src/E_Zoll_it_poi.txt", poi);
    archive = dir.At("store/E_Zoll_it.zip");
    fs::create_directories(fs::path(archive).parent_path());
    std::string error;
    ASSERT_TRUE(plat::WriteZipArchive(archive,
                                      {{"E_Zoll_it.mp4", dir.At("src/E_Zoll_it.mp4")},
                                       {"E_Zoll_it_low.mp4", dir.At("src/E_Zoll_it_low.mp4")},
                                       {"E_Zoll_it_bookmarks.txt", dir.At("src/E_Zoll_it_bookmarks.txt")},
                                       {"E_Zoll_it_poi.txt", dir.At("src/E_Zoll_it_poi.txt")}},
                                      &error))
        << error;
  }
  std::unique_ptr<eng::AssetArchive> Open(const std::string& path, std::string* error = nullptr) {
    std::string ignored;
    // The opener is handed a string even when the test does not ask for the reason.
    return opener.Open(path, error ? error : &ignored);
  }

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
  // Entry names are matched with their case.
  EXPECT_FALSE(a->Contains("e_zoll_it_poi.txt"));

  // All four loads are started before the first is waited for, so requests on one archive have to
  // cope with being pending together.
  auto marks = a->LoadAssetAsync("E_Zoll_it_bookmarks.txt");
  auto pois = a->LoadAssetAsync("E_Zoll_it_poi.txt");
  auto clip = a->LoadAssetAsync("E_Zoll_it.mp4");
  auto lowClip = a->LoadAssetAsync("E_Zoll_it_low.mp4");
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
  EXPECT_FALSE(fs::exists(clip->ClipPath() + ".part"));

  a->Close();
  EXPECT_FALSE(a->IsOpen());
  // The requests are still held here: closing the archive removes the clip files even while a
  // request that names them lives on.
  EXPECT_FALSE(fs::exists(clip->ClipPath()));
  EXPECT_FALSE(fs::exists(archive + ".clips"));
  EXPECT_TRUE(fs::exists(archive));  // the archive itself stays stored
  EXPECT_TRUE(a->EntryNames().empty());
  // A load after Close comes back already finished and failed, so a caller waiting for it does not
  // hang.
  auto late = a->LoadAssetAsync("E_Zoll_it_poi.txt");
  EXPECT_TRUE(late->IsDone());
  EXPECT_FALSE(late->Succeeded());
  a->Close();  // twice is harmless
}

TEST_F(ZipArchiveTest, AMissingEntryIsAFailedRequestNamingIt) {
  auto a = Open(archive);
  ASSERT_TRUE(a);
  for (const char* name : {"E_Zoll_it_hd.mp4", "", "nothing.txt"}) {
    auto r = a->LoadAssetAsync(name);
    // No wait here: a name that is not in the archive is answered at once, with a finished
    // request.
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->Kind(), eng::AssetKind::None);
    EXPECT_NE(r->Error().find(std::string("\"") + name + "\""), std::string::npos) << r->Error();
  }
}

TEST_F(ZipArchiveTest, DamagedOrMissingArchivesDoNotOpen) {
  const std::string whole = ReadAll(archive);
  dir.Put("truncated.zip", whole.substr(0, whole.size() / 2));
  // A zip's end record is 22 bytes when it has no comment, so losing the last 10 leaves it
  // incomplete although all the entry data is still there.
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
  // The video's own bytes can be found in the archive only because the writer stores it
  // uncompressed.
  size_t at = bytes.find(video.substr(1000, 64));
  ASSERT_NE(at, std::string::npos);
  // XOR with a non-zero value is sure to change the byte. The length stays the same, so the
  // entry's checksum is what gives the damage away.
  bytes[at + 10] ^= 0x5a;
  dir.Put("damaged.zip", bytes);

  auto a = Open(dir.At("damaged.zip"));
  ASSERT_TRUE(a);
  auto clip = a->LoadAssetAsync("E_Zoll_it.mp4");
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
  // 64 MiB makes it likely that the load is still running when Close is called.
  dir.Put("src/big.mp4", Bytes(64 << 20, 3));
  const std::string big = dir.At("big.zip");
  ASSERT_TRUE(plat::WriteZipArchive(big, {{"big.mp4", dir.At("src/big.mp4")}}, nullptr));
  auto a = Open(big);
  ASSERT_TRUE(a);
  auto r = a->LoadAssetAsync("big.mp4");
  a->Close();  // may catch the load at any point
  // Checked without waiting: by the time Close returns, the request must have ended, whether it
  // succeeded or not.
  EXPECT_TRUE(r->IsDone());
  EXPECT_FALSE(fs::exists(big + ".clips"));
}

TEST_F(ZipArchiveTest, ArchiveEntriesThatClimbOutAreNeverExtracted) {
  // Written directly with libzip: our own writer refuses such names.
  const std::string evil = dir.At("store/evil.zip");
  int code = 0;
  zip_t* z = zip_open(evil.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  // Must outlive zip_close, which is when libzip reads it; the size given below leaves out the
  // terminating zero.
  static const char kData[] = "not a video";
  for (const char* name : {"../escaped.mp4", "/abs.mp4", "a/../../up.mp4"}) {
    zip_source_t* s = zip_source_buffer(z, kData, sizeof kData - 1, 0);
    ASSERT_GE(zip_file_add(z, name, s, 0), 0) << name;
  }
  ASSERT_EQ(zip_close(z), 0);

  auto a = Open(evil);
  // Such names do not stop the archive from opening; the refusal comes with each entry's load.
  ASSERT_TRUE(a);
  for (const std::string& name : a->EntryNames()) {
    auto r = a->LoadAssetAsync(name);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(r->Succeeded()) << name;
  }
  // Clips of this archive belong in store/evil.zip.clips, so "../escaped.mp4" would land here, one
  // folder up.
  EXPECT_FALSE(fs::exists(dir.At("store/escaped.mp4")));
  EXPECT_FALSE(fs::exists(dir.At("escaped.mp4")));
  EXPECT_FALSE(fs::exists(dir.At("up.mp4")));
}

TEST_F(ZipArchiveTest, WriterRefusesBadInputAndKeepsTheOldArchive) {
  const std::string before = ReadAll(archive);
  std::string error;
  // Three refusals on the same target: a source file that is absent, a name that climbs out, and a
  // name given twice. The bytes are compared after all of them, so none may have touched the
  // existing archive.
  EXPECT_FALSE(plat::WriteZipArchive(archive, {{"x.txt", dir.At("src/absent.txt")}}, &error));
  EXPECT_NE(error.find("absent.txt"), std::string::npos);
  EXPECT_FALSE(plat::WriteZipArchive(archive, {{"../x.txt", dir.At("src/E_Zoll_it_poi.txt")}}, &error));
  EXPECT_FALSE(plat::WriteZipArchive(
      archive, {{"same.txt", dir.At("src/E_Zoll_it_poi.txt")}, {"same.txt", dir.At("src/E_Zoll_it_poi.txt")}}, &error));
  EXPECT_EQ(ReadAll(archive), before);
}

// The reader goes on past the size an entry declares; the data of an entry
// must be exactly that size, so a clip or text whose data runs past it, or
// ends short of it, fails its load and leaves nothing behind.
TEST_F(ZipArchiveTest, AnEntryWhoseDataIsNotItsDeclaredSizeIsRefused) {
  struct Case {
    const char* name;
    std::uint32_t declared;
    const char* says;
  };
  const std::string lying = dir.At("store/lying.zip");
  for (const Case& c : {Case{"E_Zoll_it.mp4", 1000, "runs past its declared size of 1000 bytes"},
                        Case{"E_Zoll_it_bookmarks.txt", 5, "runs past its declared size of 5 bytes"},
                        // The reader itself finds a stored entry short of its size.
                        Case{"E_Zoll_it_low.mp4", (1u << 20) + 4096, "\"E_Zoll_it_low.mp4\""}}) {
    SCOPED_TRACE(c.name);
    // DeclareSize patches the file in place, so every case starts again from an intact copy.
    fs::copy_file(archive, lying, fs::copy_options::overwrite_existing);
    DeclareSize(lying, c.name, c.declared);
    auto a = Open(lying);
    ASSERT_TRUE(a);
    auto r = a->LoadAssetAsync(c.name);
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(r->Succeeded());
    EXPECT_NE(r->Error().find(c.says), std::string::npos) << r->Error();
    // The part of a text read before the mismatch was noticed is not handed out.
    EXPECT_TRUE(r->Text().empty());
    EXPECT_FALSE(fs::exists(lying + ".clips/" + c.name));
    EXPECT_FALSE(fs::exists(lying + ".clips/" + c.name + ".part"));
    // The fault stays with its entry: another one in the same open archive still loads.
    auto other = a->LoadAssetAsync("E_Zoll_it_poi.txt");
    ASSERT_TRUE(WaitDone(*other));
    EXPECT_EQ(other->Text(), poi);
  }
}

// A clip is checked against the free space before a byte is written: on a
// file system of 16 MiB (a tmpfs in a mount namespace of its own, for this
// test's child), a 64 MiB clip of zeros, 64 KiB in its archive, fails naming
// the room it needs and never fills the disk; a 4 MiB one is extracted there.
TEST(ZipSmallDiskTest, AClipLargerThanTheFreeSpaceIsNotExtracted) {
  // A trial run of the same command, so that a machine without user or mount namespaces skips the
  // test.
  if (testsupport::RunProcess({"unshare", "-rm", "true"}).status != 0)
    GTEST_SKIP() << "no mount namespace can be made here (unshare -rm)";
  testsupport::TempDir dir{"zip-small"};
  testsupport::ProcessOptions options;
  options.env = {"AED360_SMALL_DISK=" + dir.str()};
  const std::string script =
      "mount -t tmpfs -o size=16m aed360-small \"$1\" || exit 77; exec \"$2\" "
      "--gtest_filter=ZipSmallDiskChild.DISABLED_ExtractsWhatFits --gtest_also_run_disabled_tests";
  // The "sh" after the script becomes $0, which makes the folder $1 and this test binary $2. The
  // link is resolved here because inside the shell /proc/self/exe would name another program.
  const testsupport::ProcessResult r = testsupport::RunProcess(
      {"unshare", "-rm", "sh", "-c", script, "sh", dir.str(), fs::read_symlink("/proc/self/exe").string()}, options);
  if (r.status == 77) GTEST_SKIP() << "no tmpfs can be mounted here: " << r.err;
  // A namespace refused at this moment (the machine's limit reached) is no fault of ours.
  if (r.out.find("[ RUN      ] ZipSmallDiskChild.DISABLED_ExtractsWhatFits") == std::string::npos)
    GTEST_SKIP() << "the small disk could not be made (status " << r.status << "): " << r.err;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // A child that skips its test also exits with 0, so the status alone does not prove that the
  // test ran through.
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
}

TEST(ZipSmallDiskChild, DISABLED_ExtractsWhatFits) {
  const char* root = std::getenv("AED360_SMALL_DISK");
  if (!root) GTEST_SKIP() << "run by ZipSmallDiskTest";
  const std::string archive = std::string(root) + "/bomb.zip";
  WriteDeflated(archive, {{"bomb.mp4", 64u << 20}, {"fits.mp4", 4u << 20}});
  // The archive lies on the same small disk, so it has to leave most of the 16 MiB free for the
  // checks below.
  ASSERT_LT(fs::file_size(archive), 1u << 20);
  plat::ZipArchiveOpener opener;
  std::string error;
  auto a = opener.Open(archive, &error);
  ASSERT_TRUE(a) << error;
  auto bomb = a->LoadAssetAsync("bomb.mp4");
  // Watches the disk while the load runs: the check comes before any write.
  long long leastFree = -1;
  while (!bomb->IsDone()) {
    const long long free = static_cast<long long>(fs::space(root).available);
    if (leastFree < 0 || free < leastFree) leastFree = free;
  }
  EXPECT_FALSE(bomb->Succeeded());
  EXPECT_NE(bomb->Error().find("no room to extract 67108864 bytes"), std::string::npos) << bomb->Error();
  // Extraction in progress would push the free space towards zero; staying above half the disk
  // shows that the clip was not being written.
  EXPECT_GT(leastFree, 8ll << 20);
  EXPECT_FALSE(fs::exists(archive + ".clips/bomb.mp4.part"));
  // The smaller clip shows that the refusal depends on the size needed, and that the archive still
  // works after it.
  auto fits = a->LoadAssetAsync("fits.mp4");
  ASSERT_TRUE(WaitDone(*fits));
  EXPECT_TRUE(fits->Succeeded()) << fits->Error();
  EXPECT_EQ(fs::file_size(fits->ClipPath()), 4u << 20);
}

TEST(AssetKindTest, VideoEndingsAreClipsEverythingElseText) {
  EXPECT_EQ(eng::AssetKindOf("ExtraOspedaliero_Zoll_it.mp4"), eng::AssetKind::VideoClip);
  EXPECT_EQ(eng::AssetKindOf("clip.MP4"), eng::AssetKind::VideoClip);
  EXPECT_EQ(eng::AssetKindOf("a.webm"), eng::AssetKind::VideoClip);
  EXPECT_EQ(eng::AssetKindOf("ExtraOspedaliero_Zoll_it_poi.txt"), eng::AssetKind::Text);
  // A bare "mp4" has no dot and so no ending; in the next case the dot belongs to the folder, not
  // to the file name.
  EXPECT_EQ(eng::AssetKindOf("mp4"), eng::AssetKind::Text);
  EXPECT_EQ(eng::AssetKindOf("dir.mp4/notes"), eng::AssetKind::Text);
}

}  // namespace
