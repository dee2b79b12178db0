#include "engine/part_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class PartFileTest : public ::testing::Test {
 protected:
  static bool WaitSynced(const eng::PartFile& f) {
    for (int i = 0; i < 5000 && !f.SyncDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return f.SyncDone();
  }

  testsupport::TempDir dir{"part"};
  std::string target = dir.At("sub/video.mp4");
};

TEST_F(PartFileTest, TargetAppearsOnlyAtCommit) {
  eng::PartFile f(target);
  std::string error;
  ASSERT_TRUE(f.Open(&error)) << error;
  ASSERT_TRUE(f.Write("hello ", 6, &error));
  ASSERT_TRUE(f.Write("world", 5, &error));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(testsupport::ReadFile(target + ".part"), "hello world");
  f.BeginSync();
  ASSERT_TRUE(WaitSynced(f));
  ASSERT_TRUE(f.Commit(&error)) << error;
  EXPECT_EQ(testsupport::ReadFile(target), "hello world");
  EXPECT_FALSE(fs::exists(target + ".part"));
}

TEST_F(PartFileTest, DiscardOrDestructionKeepsTheOldTarget) {
  fs::create_directories(fs::path(target).parent_path());
  std::ofstream(target) << "old";
  {
    eng::PartFile f(target);
    ASSERT_TRUE(f.Open(nullptr));
    f.Write("half", 4, nullptr);
  }
  EXPECT_EQ(testsupport::ReadFile(target), "old");
  EXPECT_FALSE(fs::exists(target + ".part"));

  eng::PartFile g(target);
  ASSERT_TRUE(g.Open(nullptr));
  g.BeginSync();
  g.Discard();  // while the flush may still run
  ASSERT_TRUE(WaitSynced(g));
  EXPECT_FALSE(g.Commit(nullptr));
  EXPECT_EQ(testsupport::ReadFile(target), "old");
  EXPECT_FALSE(fs::exists(target + ".part"));
}

TEST_F(PartFileTest, AnUnopenedFileNeverRemovesSomeoneElsesPart) {
  fs::create_directories(fs::path(target).parent_path());
  std::ofstream(target + ".part") << "another download's";
  { eng::PartFile idle(target); }
  EXPECT_EQ(testsupport::ReadFile(target + ".part"), "another download's");
}

}  // namespace
