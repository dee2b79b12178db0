#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/part_file.h"

namespace fs = std::filesystem;

namespace {

class PartFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "aed360-part-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    target = (fs::path(dir) / "sub/video.mp4").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool WaitSynced(const eng::PartFile& f) {
    for (int i = 0; i < 5000 && !f.SyncDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return f.SyncDone();
  }

  std::string dir;
  std::string target;
};

TEST_F(PartFileTest, TargetAppearsOnlyAtCommit) {
  eng::PartFile f(target);
  std::string error;
  ASSERT_TRUE(f.Open(&error)) << error;
  ASSERT_TRUE(f.Write("hello ", 6, &error));
  ASSERT_TRUE(f.Write("world", 5, &error));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(Read(target + ".part"), "hello world");
  f.BeginSync();
  ASSERT_TRUE(WaitSynced(f));
  ASSERT_TRUE(f.Commit(&error)) << error;
  EXPECT_EQ(Read(target), "hello world");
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
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(fs::exists(target + ".part"));

  eng::PartFile g(target);
  ASSERT_TRUE(g.Open(nullptr));
  g.BeginSync();
  g.Discard();  // while the flush may still run
  ASSERT_TRUE(WaitSynced(g));
  EXPECT_FALSE(g.Commit(nullptr));
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(fs::exists(target + ".part"));
}

TEST_F(PartFileTest, AnUnopenedFileNeverRemovesSomeoneElsesPart) {
  fs::create_directories(fs::path(target).parent_path());
  std::ofstream(target + ".part") << "another download's";
  { eng::PartFile idle(target); }
  EXPECT_EQ(Read(target + ".part"), "another download's");
}

}  // namespace
