// Covers src/engine/part_file.cpp.
#include "engine/part_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Follows a download's partial file from opening to commit by looking at the files on disk. Bytes
// collect in a .part file beside the target, with the validator in .part.meta, and the target
// changes only at Commit, which needs a Flush first. Destroying an opened file without committing
// removes both side files unless Keep was called; a later PartFile can then read the validator and
// resume.
class PartFileTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir{"part"};
  // Built from dir, so it must stay declared after it. The target sits in a subfolder, which tests
  // placing files there by hand create first.
  std::string target = dir.At("sub/video.mp4");
};

TEST_F(PartFileTest, TargetAppearsOnlyAtCommit) {
  eng::PartFile f(target);
  std::string error;
  ASSERT_TRUE(f.Open(&error)) << error;
  ASSERT_TRUE(f.WriteMeta({"http://x/video.mp4", "\"v1\"", ""}, &error)) << error;
  ASSERT_TRUE(f.Write("hello ", 6, &error));
  ASSERT_TRUE(f.Write("world", 5, &error));
  EXPECT_FALSE(fs::exists(target));
  // The bytes can be read from the part before Flush, so Write does not hold them back in a buffer
  // of its own.
  EXPECT_EQ(testsupport::ReadFile(target + ".part"), "hello world");
  EXPECT_FALSE(f.Commit(&error));  // not flushed yet
  ASSERT_TRUE(f.Flush(&error)) << error;
  ASSERT_TRUE(f.Commit(&error)) << error;
  EXPECT_EQ(testsupport::ReadFile(target), "hello world");
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_FALSE(fs::exists(target + ".part.meta"));
}

TEST_F(PartFileTest, RemovalOrDestructionKeepsTheOldTarget) {
  fs::create_directories(fs::path(target).parent_path());
  std::ofstream(target) << "old";
  {
    eng::PartFile f(target);
    ASSERT_TRUE(f.Open(nullptr));
    ASSERT_TRUE(f.WriteMeta({"http://x/video.mp4", "", "Tue, 15 Nov 1994 12:45:26 GMT"}, nullptr));
    f.Write("half", 4, nullptr);
  }
  EXPECT_EQ(testsupport::ReadFile(target), "old");
  EXPECT_FALSE(fs::exists(target + ".part"));
  EXPECT_FALSE(fs::exists(target + ".part.meta"));

  eng::PartFile g(target);
  ASSERT_TRUE(g.Open(nullptr));
  g.Write("more", 4, nullptr);
  g.Remove();  // from another thread while the writer still holds the descriptor
  // Remove takes away the name, but an open descriptor stays usable, so Write and Flush still
  // succeed. Commit then has no part to move into place and must fail, leaving the old target.
  EXPECT_TRUE(g.Write("x", 1, nullptr));
  ASSERT_TRUE(g.Flush(nullptr));
  EXPECT_FALSE(g.Commit(nullptr));
  EXPECT_EQ(testsupport::ReadFile(target), "old");
  EXPECT_FALSE(fs::exists(target + ".part"));
}

// Only a PartFile that opened the part owns it; the destructor of an idle one must leave the files
// alone.
TEST_F(PartFileTest, AnUnopenedFileNeverRemovesSomeoneElsesPart) {
  fs::create_directories(fs::path(target).parent_path());
  std::ofstream(target + ".part") << "another download's";
  { eng::PartFile idle(target); }
  EXPECT_EQ(testsupport::ReadFile(target + ".part"), "another download's");
}

TEST_F(PartFileTest, AKeptPartIsContinuedWithItsValidator) {
  const eng::PartValidator validator{"http://x/video.mp4", "\"abc\"", "Tue, 15 Nov 1994 12:45:26 GMT"};
  {
    eng::PartFile f(target);
    ASSERT_TRUE(f.Open(nullptr));
    ASSERT_TRUE(f.WriteMeta(validator, nullptr));
    f.Write("first half ", 11, nullptr);
    // Without this the destructor at the end of the block would delete the part and its validator.
    f.Keep();
  }
  eng::PartFile g(target);
  EXPECT_EQ(g.ReadMeta(), validator);
  std::string error;
  ASSERT_TRUE(g.OpenToResume(&error)) << error;
  // "first half " is 11 bytes, and what is written next goes after them.
  EXPECT_EQ(g.Size(), 11);
  g.Write("second", 6, nullptr);
  ASSERT_TRUE(g.Flush(&error));
  ASSERT_TRUE(g.Commit(&error));
  EXPECT_EQ(testsupport::ReadFile(target), "first half second");
  EXPECT_FALSE(fs::exists(target + ".part.meta"));
}

TEST_F(PartFileTest, RestartEmptiesThePartAndForgetsTheValidator) {
  eng::PartFile f(target);
  ASSERT_TRUE(f.Open(nullptr));
  ASSERT_TRUE(f.WriteMeta({"http://x/v", "\"1\"", ""}, nullptr));
  f.Write("stale bytes", 11, nullptr);
  // Restart must also take the write position back to the start, or "new" would not be the
  // target's whole content.
  ASSERT_TRUE(f.Restart(nullptr));
  EXPECT_EQ(f.Size(), 0);
  EXPECT_EQ(f.ReadMeta(), std::nullopt);
  f.Write("new", 3, nullptr);
  ASSERT_TRUE(f.Flush(nullptr));
  ASSERT_TRUE(f.Commit(nullptr));
  EXPECT_EQ(testsupport::ReadFile(target), "new");
}

TEST_F(PartFileTest, DamagedOrForeignMetaIsNotTrusted) {
  fs::create_directories(fs::path(target).parent_path());
  const char* const texts[] = {
      "",
      "aed360 part 1\n",                               // no validator
      "aed360 part 1\nurl http://x/v\n",               // url alone
      "something else\nurl http://x/v\netag \"1\"\n",  // not ours
      "aed360 part 1\nurl http://x/v\nsize 12\n",      // unknown line
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::ofstream(target + ".part.meta") << text;
    EXPECT_EQ(eng::PartFile(target).ReadMeta(), std::nullopt);
  }
  eng::PartFile f(target);
  ASSERT_TRUE(f.Open(nullptr));
  // The validator file is read line by line, so a newline inside the url would come back as a
  // second url line. WriteMeta refuses such a value.
  EXPECT_FALSE(f.WriteMeta({"http://x/v\nurl http://evil/", "\"1\"", ""}, nullptr));
}

}  // namespace
