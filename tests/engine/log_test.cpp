// Covers src/engine/log.cpp.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/temp_dir.h"

using namespace eng;

// Checks that logged lines reach the file and stderr with their level prefix, that captures see
// them too, and that the stderr filter touches stderr alone. The log's file and stderr mode are
// static state shared by all tests, so each test calls SetFile again before reading its file back,
// and the filter is set back to All.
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

TEST(Log, ProblemsOnlyKeepsInfoAndDebugTracesOffStderrButNotOffTheFileOrCapture) {
  testsupport::TempDir dir("log");
  const std::string path = dir.At("all.log");
  ASSERT_TRUE(Log::SetFile(path));
  LogCapture capture;
  // The filter looks at the text as well as the level: of the two warnings below, the BLACK SCREEN
  // DEBUG one is held back and the API-PROBLEM one passes.
  Log::SetStderrLines(Log::StderrLines::Problems);
  testing::internal::CaptureStderr();
  Log::Info("RefreshText count :3");
  Log::Warn("BLACK SCREEN DEBUG: CanvasSwitch ");
  Log::Warn("API-PROBLEM RESULT : 404");
  Log::Error("VIDEO DB NOT FOUND BASE ON FILTER  = x");
  const std::string problems = testing::internal::GetCapturedStderr();
  Log::SetStderrLines(Log::StderrLines::All);
  testing::internal::CaptureStderr();
  Log::Info("RefreshText count :4");
  const std::string all = testing::internal::GetCapturedStderr();
  Log::SetFile("");
  EXPECT_EQ(problems, "WARN: API-PROBLEM RESULT : 404\nERROR: VIDEO DB NOT FOUND BASE ON FILTER  = x\n");
  EXPECT_EQ(all, "INFO: RefreshText count :4\n");
  // Four lines logged under Problems and one under All, whether or not stderr showed them.
  EXPECT_EQ(capture.Entries().size(), 5u);
  EXPECT_EQ(testsupport::ReadFile(path),
            "INFO: RefreshText count :3\nWARN: BLACK SCREEN DEBUG: CanvasSwitch \nWARN: API-PROBLEM RESULT : 404\n"
            "ERROR: VIDEO DB NOT FOUND BASE ON FILTER  = x\nINFO: RefreshText count :4\n");
}
