#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>

#include "engine/files.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "aed360-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string At(const std::string& name) const { return (fs::path(dir) / name).string(); }
  void Put(const std::string& name, const std::string& text) const {
    fs::create_directories(fs::path(At(name)).parent_path());
    std::ofstream(At(name), std::ios::binary) << text;
  }

  std::string dir;
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersReplacesAndLeavesNoTemporary) {
  const std::string target = At("a/b/c.json");
  ASSERT_TRUE(eng::WriteTextFileAtomic(target, "first"));
  EXPECT_EQ(eng::ReadTextFile(target), "first");
  ASSERT_TRUE(eng::WriteTextFileAtomic(target, std::string("se\0cond", 7)));
  EXPECT_EQ(eng::ReadTextFile(target), std::string("se\0cond", 7));
  EXPECT_EQ(eng::ListFiles(At("a/b")), std::vector<std::string>{"c.json"});
}

TEST_F(FilesTest, FailedAtomicWriteKeepsTheOldFileAndSaysWhy) {
  // A folder in place of the target: the rename cannot replace it.
  fs::create_directories(At("taken"));
  std::string error;
  EXPECT_FALSE(eng::WriteTextFileAtomic(At("taken"), "x", &error));
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_FALSE(eng::FileExists(At("taken.tmp")));
  EXPECT_TRUE(eng::DirectoryExists(At("taken")));

  // A file in place of the parent folder.
  Put("plain", "keep");
  error.clear();
  EXPECT_FALSE(eng::WriteTextFileAtomic(At("plain/x.json"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(eng::ReadTextFile(At("plain")), "keep");
}

TEST_F(FilesTest, ReadTextFileOnlyReadsRegularFiles) {
  EXPECT_EQ(eng::ReadTextFile(At("missing")), std::nullopt);
  fs::create_directories(At("sub"));
  EXPECT_EQ(eng::ReadTextFile(At("sub")), std::nullopt);
  Put("empty", "");
  EXPECT_EQ(eng::ReadTextFile(At("empty")), "");
}

TEST_F(FilesTest, DeleteFileRemovesFilesButNotFolders) {
  Put("f", "x");
  fs::create_directories(At("d"));
  EXPECT_TRUE(eng::DeleteFile(At("f")));
  EXPECT_FALSE(eng::FileExists(At("f")));
  EXPECT_FALSE(eng::DeleteFile(At("f")));
  EXPECT_FALSE(eng::DeleteFile(At("d")));
  EXPECT_TRUE(eng::DirectoryExists(At("d")));
}

TEST_F(FilesTest, ListFilesGivesSortedNamesOfFilesOnly) {
  Put("b.txt", "");
  Put("a.txt", "");
  Put("C.txt", "");
  Put("sub/inner.txt", "");
  EXPECT_EQ(eng::ListFiles(dir), (std::vector<std::string>{"C.txt", "a.txt", "b.txt"}));
  EXPECT_TRUE(eng::ListFiles(At("missing")).empty());
  EXPECT_TRUE(eng::ListFiles(At("a.txt")).empty());
}

TEST_F(FilesTest, CreateDirectoriesReportsWhetherTheFolderIsThere) {
  EXPECT_TRUE(eng::CreateDirectories(At("x/y/z")));
  EXPECT_TRUE(eng::CreateDirectories(At("x/y/z")));
  Put("file", "");
  EXPECT_FALSE(eng::CreateDirectories(At("file/sub")));
  EXPECT_FALSE(eng::CreateDirectories(""));
}

TEST_F(FilesTest, FreeMegabytesAsksTheNearestExistingFolder) {
  struct statvfs st {};
  ASSERT_EQ(::statvfs(dir.c_str(), &st), 0);
  const long long expected =
      static_cast<long long>(static_cast<unsigned long long>(st.f_bavail) * st.f_frsize / 1048576ULL);
  auto here = eng::FreeMegabytes(dir);
  auto notYet = eng::FreeMegabytes(At("not/yet/made"));
  ASSERT_TRUE(here && notYet);
  // Other processes write to the same disk; allow a little drift.
  EXPECT_NEAR(static_cast<double>(*here), static_cast<double>(expected), 64.0);
  EXPECT_NEAR(static_cast<double>(*notYet), static_cast<double>(*here), 64.0);
  EXPECT_FALSE(fs::exists(At("not")));
}

TEST(JoinPathTest, PutsExactlyOneSeparatorBetweenParts) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  } cases[] = {
      {"dir", "file", "dir/file"},   {"dir/", "file", "dir/file"}, {"dir//", "/file", "dir/file"},
      {"/", "file", "/file"},        {"", "file", "file"},         {"dir", "", "dir"},
      {"a/b", "c/d", "a/b/c/d"},     {"dir", "/", "dir"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

}  // namespace
