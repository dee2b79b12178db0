#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

using namespace eng;

TEST(Log, LinesCarryTheirLevelPrefixInEveryTargetAndCapturesNest) {
  testsupport::TempDir dir("log");
  const std::string path = dir.At("test.log");
  ASSERT_TRUE(Log::SetFile(path));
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
  EXPECT_EQ(testsupport::ReadFile(path), "INFO: one\nWARN: two\nERROR: three\n");
}
