// Covers src/records/record_lines.cpp, src/records/outbox_lines.cpp, src/records/record_files.cpp.
#include "records/record_lines.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <set>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "records/outbox_lines.h"
#include "records/record_files.h"
#include "support/temp_dir.h"

namespace {

// Covers files that hold one JSON statement a line: appending to them, reading them back, taking
// the id out of a line and removing sent lines from the outbox. Damage is put in on purpose (torn
// lines, a folder in place of a file, a write cut short, several writers at once) and the good
// lines must survive it. The statements are small and differ by id, so a test can tell by id what
// was kept, lost or repeated.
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
  // Compared as text because the form on disk matters: keys in the order they were set, no spaces,
  // and a newline after the last statement too.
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
  // The second line ends in the middle of a key and has no newline, so an append that simply wrote
  // on would join statement 3 to it and lose both.
  ASSERT_TRUE(eng::WriteTextFileAtomic(path, "{\"id\":\"1\"}\n{\"id\":\"2\",\"ver"));
  ASSERT_TRUE(aed::AppendRecord(path, Statement("3")));
  eng::LogCapture log;
  std::vector<eng::Json> back = aed::ReadRecords(path);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Find("id")->AsString(), "1");
  EXPECT_EQ(back[1].Find("id")->AsString(), "3");
  // Line numbers in the log count from 1, and the torn line keeps its number.
  EXPECT_TRUE(log.Contains(path + ":2: training record skipped"));
}

TEST(RecordLinesTest, NonObjectsAndBlankLinesAreSkippedAndAMissingFileHoldsNone) {
  testsupport::TempDir dir;
  const std::string path = dir.str() + "/records/x.jsonl";
  EXPECT_TRUE(aed::ReadRecords(path).empty());
  // An array and a text are valid JSON but not statements, so being parseable is not enough for a
  // line to count.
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
  // The unchecked read gives the same empty list for a missing file and an unreadable one; the log
  // tells them apart.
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
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error that the append can report.
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Ten bytes of room let the start of the new line reach the file before the write fails, so the
  // append has to take that part out again. Only the soft limit is lowered, because a lowered hard
  // limit could not be raised again without privileges.
  small.rlim_cur = before.size() + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  eng::LogCapture log;
  const bool appended = aed::AppendRecord(path, Statement(std::string(100, 'x')));
  // The limit and the signal hold for the whole process, so both are put back before the checks,
  // which may write output themselves.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(appended);
  EXPECT_TRUE(log.Contains("Training record not saved: cannot write " + path));
  EXPECT_EQ(*eng::ReadTextFile(path), before);
  EXPECT_TRUE(aed::AppendRecord(path, Statement("2")));
  EXPECT_EQ(aed::ReadRecords(path).size(), 2u);
}

// Writer and number each fill a part of their own, so no two pairs share an id: Uuid(1, 2) is
// 00000001-0000-4000-8000-000000000002. That is 36 characters and the closing zero, which fits the
// 40.
std::string Uuid(int writer, int n) {
  char id[40];
  std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", writer, n);
  return id;
}

// The id of a line: ours without parsing, any other object's by parsing,
// and none for a line that is not a whole statement.
TEST(OutboxLinesTest, TakesTheIdOfEachLine) {
  const std::string uuid = Uuid(1, 2);
  // The hard ones are an escaped quote and a brace inside a text, which must not end the text or
  // the object, and the line that ends in a brace but closes just the inner object: looking at the
  // last character would take it for whole.
  const std::pair<std::string, std::string> cases[] = {
      {eng::WriteJson(Statement(uuid)), uuid},
      {R"({"actor":{},"id":")" + uuid + R"("})", uuid},
      {R"({"id":")" + uuid + R"(","x":"a\"}","y":[{}]})", uuid},
      {R"({"id":"not-a-uuid","verb":{}})", "not-a-uuid"},
      {R"({"id":")" + uuid + R"(","verb":{"id":"http://adlnet.gov/exp)", ""},
      {R"({"id":")" + uuid + R"(","verb":{"id":"x"})", ""},
      {R"({"id":7})", ""},
      {"[1]", ""},
  };
  for (const auto& [line, id] : cases) EXPECT_EQ(aed::StatementIdOf(line), id) << line;
}

// Another instance on the same data folder appends while this one takes the
// statements the store holds out of the outbox: no line is lost or torn.
TEST(OutboxLinesTest, AppendsWhileTheOutboxIsRewrittenLoseNothing) {
  testsupport::TempDir dir;
  const std::string path = aed::OutboxPath(dir.str());
  constexpr int kWriters = 3;
  constexpr int kEach = 150;
  // Lowered by a writer after its last append, so 0 means that all lines have been written.
  std::atomic<int> writing{kWriters};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (int n = 0; n < kEach; ++n) EXPECT_TRUE(aed::AppendRecord(path, Statement(Uuid(w, n))));
      --writing;
    });
  std::multiset<std::string> seen;
  bool more = true;
  while (more) {
    // Read before the outbox, not after: a writer could otherwise add its last lines between the
    // reading and this check, and they would be left behind.
    more = writing > 0;  // one last round once every writer is done
    std::vector<std::string> sent;
    ASSERT_TRUE(aed::ReadOutboxLines(path, [&](aed::OutboxLine&& line) {
      EXPECT_FALSE(line.id.empty()) << line.text;
      sent.push_back(line.id);
      // Returning false stops the reading, here at the twentieth line. Small rounds make many
      // rewrites, which gives the appends more chances to fall into one.
      return sent.size() < 20;
    }));
    std::string error;
    ASSERT_TRUE(aed::RemoveFromOutbox(path, sent, &error)) << error;
    seen.insert(sent.begin(), sent.end());
    // The writers are done, but a round takes at most 20 lines, so rounds go on until one finds
    // nothing.
    if (!more && !sent.empty()) more = true;
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(*eng::ReadTextFile(path), "");
  // 3 writers with 150 lines make 450. Since a multiset keeps repeats, a line that came back after
  // its removal would show here and in the counts below.
  ASSERT_EQ(seen.size(), static_cast<size_t>(kWriters * kEach));
  for (int w = 0; w < kWriters; ++w)
    for (int n = 0; n < kEach; ++n) EXPECT_EQ(seen.count(Uuid(w, n)), 1u) << Uuid(w, n);
}

}  // namespace
