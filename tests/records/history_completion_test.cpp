// Covers src/records/history_completion.cpp, src/records/record_files.cpp.
#include "records/history_completion.h"

#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/log.h"
#include "records/record_files.h"
#include "support/temp_dir.h"

namespace {

// A run killed between the outbox's append and the history's: the history
// gets what it lacks, once, in the outbox's order; the outbox is left alone.
TEST(HistoryCompletionTest, OutboxStatementsTheHistoryLacksAreAddedOnce) {
  testsupport::TempDir dir;
  const std::string outbox = "{\"id\":\"a\"}\n{\"id\":\"b\"}\n{\"id\":\"c\"}\n";
  dir.Put("records/outbox.jsonl", outbox);
  dir.Put("records/history.jsonl", "{\"id\":\"0\"}\n{\"id\":\"a\"}\n");
  eng::LogCapture log;
  EXPECT_EQ(aed::CompleteHistory(dir.str()), 2);
  EXPECT_EQ(dir.Read("records/history.jsonl"), "{\"id\":\"0\"}\n{\"id\":\"a\"}\n{\"id\":\"b\"}\n{\"id\":\"c\"}\n");
  EXPECT_EQ(dir.Read("records/outbox.jsonl"), outbox);
  EXPECT_TRUE(log.Contains("Training records: 2 statement(s) of an interrupted run added to the history"));
  EXPECT_EQ(aed::CompleteHistory(dir.str()), 0);
  EXPECT_EQ(dir.Read("records/history.jsonl"), "{\"id\":\"0\"}\n{\"id\":\"a\"}\n{\"id\":\"b\"}\n{\"id\":\"c\"}\n");
}

TEST(HistoryCompletionTest, NothingToDoLeavesEverythingAsItWas) {
  testsupport::TempDir dir;
  EXPECT_EQ(aed::CompleteHistory(dir.str()), 0);  // no records yet
  EXPECT_FALSE(eng::FileExists(aed::HistoryPath(dir.str())));
  dir.Put("records/outbox.jsonl", "{\"no\":\"id\"}\n{\"id\":\"a\"}\n{\"id\":\"a\"}\n");
  EXPECT_EQ(aed::CompleteHistory(dir.str()), 1);  // lines without an id, and repeats, are not copied
  EXPECT_EQ(dir.Read("records/history.jsonl"), "{\"id\":\"a\"}\n");
}

}  // namespace
