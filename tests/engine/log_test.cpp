#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log.h"

using namespace eng;

TEST(Log, LinesCarryTheirLevelPrefixInEveryTargetAndCapturesNest) {
  auto path = std::filesystem::temp_directory_path() / "aed360_log_test.log";
  std::filesystem::remove(path);
  ASSERT_TRUE(Log::SetFile(path.string()));
  LogCapture outer;
  {
    LogCapture inner;
    Log::Info("one");
    Log::Warn("two");
    EXPECT_EQ(inner.Entries().size(), 2u);
  }
  Log::Error("three");
  Log::SetFile("");
  ASSERT_EQ(outer.Entries().size(), 3u);
  EXPECT_TRUE(outer.Contains(LogLevel::Error, "three"));
  EXPECT_FALSE(outer.Contains(LogLevel::Info, "three"));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "INFO: one\nWARN: two\nERROR: three\n");
  std::filesystem::remove(path);
}
