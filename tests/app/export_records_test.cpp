// Covers src/app/export_records.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/json.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace aed {
namespace {

// aed360 --export-records in-process over a data folder of the test's own.
class ExportRecordsTest : public ::testing::Test {
 protected:
  int Export(const std::string& file) {
    testsupport::ProcessResult r =
        testsupport::RunInProcess({"aed360", "--export-records", file, "--data-dir", tmp.At("data")});
    out = r.out;
    err = r.err;
    return r.status;
  }
  void History(const std::string& lines) { tmp.Put("data/records/history.jsonl", lines); }

  testsupport::TempDir tmp{"export"};
  std::string out, err;
};

TEST_F(ExportRecordsTest, GoodStatementsInOrderTornAndForeignLinesSkipped) {
  History(
      "{\"id\":\"1\",\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/initialized\"}}\n"
      "{\"id\":\"torn\",\"ver\n"  // a crash mid-line; the next append started a new line
      "[\"not\",\"a statement\"]\n"
      "\n"
      "{\"id\":\"2\",\"result\":{\"score\":{\"scaled\":0.5}},\"text\":\"a \\\"quote\\\" and \\u00e8\"}\n"
      "{\"id\":\"3\"");  // torn at the end of the file
  const std::string file = tmp.At("out/records.json");
  ASSERT_EQ(Export(file), 0) << err;
  EXPECT_EQ(out, "Exported 2 training records to " + file + "\n");
  EXPECT_NE(err.find("history.jsonl:2: training record skipped"), std::string::npos) << err;
  EXPECT_NE(err.find("history.jsonl:3: training record skipped: not a JSON object"), std::string::npos) << err;
  EXPECT_NE(err.find("history.jsonl:6: training record skipped"), std::string::npos) << err;

  std::string why;
  std::optional<eng::Json> array = eng::ParseJson(testsupport::ReadFile(file), &why);
  ASSERT_TRUE(array) << why;
  ASSERT_TRUE(array->IsArray());
  ASSERT_EQ(array->Size(), 2u);
  EXPECT_EQ(array->Items()[0].Find("id")->AsString(), "1");
  EXPECT_EQ(array->Items()[1].Find("id")->AsString(), "2");
  EXPECT_EQ(array->Items()[1].Find("text")->AsString(), "a \"quote\" and \xC3\xA8");
  EXPECT_EQ(array->Items()[1].Get({"result", "score", "scaled"})->AsNumber(), 0.5);
}

TEST_F(ExportRecordsTest, NoHistoryIsAnEmptyArray) {
  const std::string file = tmp.At("empty.json");
  ASSERT_EQ(Export(file), 0) << err;
  EXPECT_EQ(out, "Exported 0 training records to " + file + "\n");
  std::optional<eng::Json> array = eng::ParseJson(testsupport::ReadFile(file));
  ASSERT_TRUE(array);
  EXPECT_TRUE(array->IsArray());
  EXPECT_EQ(array->Size(), 0u);
  EXPECT_FALSE(std::filesystem::exists(tmp.At("data")));  // reading made no data folder
}

TEST_F(ExportRecordsTest, AFileThatCannotBeWrittenIsExitOneAndChangesNothing) {
  const std::string history = "{\"id\":\"1\"}\n";
  History(history);
  const std::string folder = tmp.At("taken");  // a folder where the file should go
  std::filesystem::create_directories(folder + "/inside");
  EXPECT_EQ(Export(folder), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err.rfind("aed360: cannot export the training records to " + folder + ": ", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // one line
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
  EXPECT_EQ(tmp.Read("data/records/history.jsonl"), history);
}

TEST_F(ExportRecordsTest, AHistoryThatCannotBeReadIsNoEmptyExport) {
  std::filesystem::create_directories(tmp.At("data/records/history.jsonl"));  // not a file
  EXPECT_EQ(Export(tmp.At("out.json")), 1);
  EXPECT_NE(err.find("history.jsonl cannot be read"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(tmp.At("out.json")));
}

// The array written over the history would put the statements on one line
// of a file read a statement a line.
TEST_F(ExportRecordsTest, ARecordFileIsNotOverwritten) {
  const std::string history = "{\"id\":\"1\"}\n{\"id\":\"2\"}\n";
  History(history);
  EXPECT_EQ(Export(tmp.At("data/records/history.jsonl")), 1);
  EXPECT_NE(err.find("it is one of the record files"), std::string::npos) << err;
  EXPECT_EQ(tmp.Read("data/records/history.jsonl"), history);
  // Nor one not made yet, by any spelling of its path.
  for (const char* name : {"data/records/outbox.jsonl", "data/./records/../records/outbox.jsonl"}) {
    err.clear();
    EXPECT_EQ(Export(tmp.At(name)), 1) << name;
    EXPECT_NE(err.find("it is one of the record files"), std::string::npos) << err;
  }
  EXPECT_FALSE(std::filesystem::exists(tmp.At("data/records/outbox.jsonl")));
}

}  // namespace
}  // namespace aed
