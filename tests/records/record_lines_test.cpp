#include "records/record_lines.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "engine/files.h"
#include "engine/log.h"
#include "records/record_files.h"
#include "support/temp_dir.h"

namespace {

eng::Json Statement(const std::string& id) {
  eng::Json s;
  s.Set("id", id);
  s.Set("verb", eng::Json::Object()).Set("id", "http://adlnet.gov/expapi/verbs/answered");
  return s;
}

TEST(RecordLinesTest, AppendsOneStatementALineInTheRecordsFolder) {
  testsupport::TempDir dir;
  const std::string outbox = aed::OutboxPath(dir.str());
  EXPECT_EQ(outbox, dir.str() + "/records/outbox.jsonl");
  ASSERT_TRUE(aed::AppendRecord(outbox, Statement("1")));
  ASSERT_TRUE(aed::AppendRecord(outbox, Statement("2")));
  EXPECT_EQ(*eng::ReadTextFile(outbox),
            "{\"id\":\"1\",\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/answered\"}}\n"
            "{\"id\":\"2\",\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/answered\"}}\n");
  std::vector<eng::Json> back = aed::ReadRecords(outbox);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1], Statement("2"));
}

TEST(RecordLinesTest, ALineTornByACrashIsSkippedAndDoesNotSwallowTheNextOne) {
  testsupport::TempDir dir;
  const std::string path = aed::HistoryPath(dir.str());
  ASSERT_TRUE(eng::WriteTextFileAtomic(path, "{\"id\":\"1\"}\n{\"id\":\"2\",\"ver"));
  ASSERT_TRUE(aed::AppendRecord(path, Statement("3")));
  eng::LogCapture log;
  std::vector<eng::Json> back = aed::ReadRecords(path);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Find("id")->AsString(), "1");
  EXPECT_EQ(back[1].Find("id")->AsString(), "3");
  EXPECT_TRUE(log.Contains(path + ":2: training record skipped"));
}

TEST(RecordLinesTest, NonObjectsAndBlankLinesAreSkippedAndAMissingFileHoldsNone) {
  testsupport::TempDir dir;
  const std::string path = dir.str() + "/records/x.jsonl";
  EXPECT_TRUE(aed::ReadRecords(path).empty());
  ASSERT_TRUE(eng::WriteTextFileAtomic(path, "[1]\n\n\"text\"\n{\"id\":\"ok\"}\n"));
  std::vector<eng::Json> back = aed::ReadRecords(path);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].Find("id")->AsString(), "ok");
}

// A history that is there but cannot be read is not one without records.
TEST(RecordLinesTest, AFileThatCannotBeReadIsNoneOnlyWhenChecked) {
  testsupport::TempDir dir;
  const std::string path = aed::HistoryPath(dir.str());
  std::optional<std::vector<eng::Json>> missing = aed::ReadRecordsChecked(path);
  ASSERT_TRUE(missing.has_value());
  EXPECT_TRUE(missing->empty());
  dir.Put("records/history.jsonl/inside", "");  // a folder where the file would be
  EXPECT_EQ(aed::ReadRecordsChecked(path), std::nullopt);
  eng::LogCapture log;
  EXPECT_TRUE(aed::ReadRecords(path).empty());
  EXPECT_TRUE(log.Contains(path + ": training records cannot be read"));
}

// A full disk, as the file-size limit makes one: the append fails, says so,
// and leaves the lines already there whole.
TEST(RecordLinesTest, AFailedAppendIsLoggedAndLeavesWholeLinesOnly) {
  testsupport::TempDir dir;
  const std::string path = aed::OutboxPath(dir.str());
  ASSERT_TRUE(aed::AppendRecord(path, Statement("1")));
  const std::string before = *eng::ReadTextFile(path);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = before.size() + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  eng::LogCapture log;
  const bool appended = aed::AppendRecord(path, Statement(std::string(100, 'x')));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(appended);
  EXPECT_TRUE(log.Contains("Training record not saved: cannot write " + path));
  EXPECT_EQ(*eng::ReadTextFile(path), before);
  EXPECT_TRUE(aed::AppendRecord(path, Statement("2")));
  EXPECT_EQ(aed::ReadRecords(path).size(), 2u);
}

}  // namespace
