// Covers src/engine/files.cpp.
#include "engine/files.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>

#include "engine/part_file.h"
#include "support/folder_syncs.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the file helpers on real files under a temporary directory that the fixture creates anew
// for each test, so no test sees another's files. The tests call a helper, then look at the result
// through a second one, such as a read or a folder listing, and so check what is on disk as well
// as the returned value. Failure cases are provoked with ordinary obstacles, such as a folder
// where a file should go. Path joining works on strings alone and needs no directory.
class FilesTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir{"files"};
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersReplacesAndLeavesNoTemporary) {
  const std::string target = dir.At("a/b/c.json");
  ASSERT_TRUE(eng::WriteTextFileAtomic(target, "first"));
  EXPECT_EQ(eng::ReadTextFile(target), "first");
  // The length is passed because the embedded NUL would end a C string after "se"; all seven bytes
  // must survive the write and the read.
  ASSERT_TRUE(eng::WriteTextFileAtomic(target, std::string("se\0cond", 7)));
  EXPECT_EQ(eng::ReadTextFile(target), std::string("se\0cond", 7));
  // A one-name listing shows both that the target is there and that no temporary was left beside
  // it.
  EXPECT_EQ(eng::ListFiles(dir.At("a/b")), std::vector<std::string>{"c.json"});
}

// A power cut keeps a name only once its folder was flushed after it was
// made: every way the application stores a file, and every folder it makes.
TEST_F(FilesTest, EveryNewNameIsFlushedIntoItsFolderAfterItIsMade) {
  // Declared before the first write so that it is listening when the folders "a" and "a/b" are
  // made.
  testsupport::FolderSyncs syncs;
  ASSERT_TRUE(eng::WriteTextFileAtomic(dir.At("a/b/prefs.json"), "{}"));
  ASSERT_TRUE(eng::AppendLineDurable(dir.At("records/history.jsonl"), "{}"));
  ASSERT_TRUE(eng::RenameFileNoReplace(dir.At("a/b/prefs.json"), dir.At("a/b/prefs.json.bad")));
  eng::PartFile video(dir.At("videos/v.mp4"));
  std::string error;
  ASSERT_TRUE(video.Open(&error) && video.Write("data", 4, &error) && video.Flush(&error) && video.Commit(&error))
      << error;
  ASSERT_TRUE(eng::CreateDirectories(dir.At("x/y/z")));
  for (const char* name : {"a", "a/b", "a/b/prefs.json", "records", "records/history.jsonl", "a/b/prefs.json.bad",
                           "videos", "videos/v.mp4", "x", "x/y", "x/y/z"})
    EXPECT_TRUE(syncs.Flushed(dir.At(name))) << name;
  EXPECT_FALSE(syncs.Flushed(dir.At("videos/v.mp4.part")));  // no flush caught the name in between
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldFileAndSaysWhy) {
  // A folder in place of the target: the rename cannot replace it.
  fs::create_directories(dir.At("taken"));
  std::string error;
  EXPECT_FALSE(eng::WriteTextFileAtomic(dir.At("taken"), "x", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_FALSE(eng::FileExists(dir.At("taken.tmp")));
  EXPECT_TRUE(eng::DirectoryExists(dir.At("taken")));

  // A file in place of the parent folder.
  dir.Put("plain", "keep");
  // Emptied so that the text checked below can only come from the second failure.
  error.clear();
  EXPECT_FALSE(eng::WriteTextFileAtomic(dir.At("plain/x.json"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(eng::ReadTextFile(dir.At("plain")), "keep");
}

TEST_F(FilesTest, ReadTextFileOnlyReadsRegularFiles) {
  EXPECT_EQ(eng::ReadTextFile(dir.At("missing")), std::nullopt);
  fs::create_directories(dir.At("sub"));
  EXPECT_EQ(eng::ReadTextFile(dir.At("sub")), std::nullopt);
  dir.Put("empty", "");
  // An empty file gives an empty string, which callers can tell from the nullopt of a missing
  // file.
  EXPECT_EQ(eng::ReadTextFile(dir.At("empty")), "");
}

TEST_F(FilesTest, DeleteFileRemovesFilesButNotFolders) {
  dir.Put("f", "x");
  fs::create_directories(dir.At("d"));
  EXPECT_TRUE(eng::DeleteFile(dir.At("f")));
  EXPECT_FALSE(eng::FileExists(dir.At("f")));
  // The file is already gone, so a second delete reports false instead of counting absence as
  // success.
  EXPECT_FALSE(eng::DeleteFile(dir.At("f")));
  EXPECT_FALSE(eng::DeleteFile(dir.At("d")));
  EXPECT_TRUE(eng::DirectoryExists(dir.At("d")));
}

TEST_F(FilesTest, ListFilesGivesSortedNamesOfFilesOnly) {
  dir.Put("b.txt", "");
  dir.Put("a.txt", "");
  dir.Put("C.txt", "");
  dir.Put("sub/inner.txt", "");
  // The order is by byte value, so "C" (0x43) comes before "a" (0x61); "sub" and the file inside
  // it are left out.
  EXPECT_EQ(eng::ListFiles(dir.str()), (std::vector<std::string>{"C.txt", "a.txt", "b.txt"}));
  EXPECT_TRUE(eng::ListFiles(dir.At("missing")).empty());
  EXPECT_TRUE(eng::ListFiles(dir.At("a.txt")).empty());
}

TEST_F(FilesTest, CreateDirectoriesReportsWhetherTheFolderIsThere) {
  EXPECT_TRUE(eng::CreateDirectories(dir.At("x/y/z")));
  // The second call makes nothing and still succeeds.
  EXPECT_TRUE(eng::CreateDirectories(dir.At("x/y/z")));
  dir.Put("file", "");
  EXPECT_FALSE(eng::CreateDirectories(dir.At("file/sub")));
  EXPECT_FALSE(eng::CreateDirectories(""));
}

TEST_F(FilesTest, FreeMegabytesAsksTheNearestExistingFolder) {
  struct statvfs st {};
  ASSERT_EQ(::statvfs(dir.str().c_str(), &st), 0);
  // Blocks times block size gives bytes, and the division truncates to whole megabytes: 1,000,000
  // blocks of 4096 bytes give 3906. Widening before the multiplication keeps the product from
  // overflowing a narrower type.
  const long long expected =
      static_cast<long long>(static_cast<unsigned long long>(st.f_bavail) * st.f_frsize / 1048576ULL);
  auto here = eng::FreeMegabytes(dir.str());
  auto notYet = eng::FreeMegabytes(dir.At("not/yet/made"));
  ASSERT_TRUE(here && notYet);
  // Other processes write to the same disk; allow a little drift.
  EXPECT_NEAR(static_cast<double>(*here), static_cast<double>(expected), 64.0);
  EXPECT_NEAR(static_cast<double>(*notYet), static_cast<double>(*here), 64.0);
  // Asking about a path that does not exist must not create it.
  EXPECT_FALSE(fs::exists(dir.At("not")));
}

// An empty part adds no separator, and a lone "/" on the left stays the root, so "/" and "file"
// give "/file".
TEST(JoinPathTest, PutsExactlyOneSeparatorBetweenParts) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  } cases[] = {
      {"dir", "file", "dir/file"}, {"dir/", "file", "dir/file"}, {"dir//", "/file", "dir/file"}, {"/", "file", "/file"},
      {"", "file", "file"},        {"dir", "", "dir"},           {"a/b", "c/d", "a/b/c/d"},      {"dir", "/", "dir"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
