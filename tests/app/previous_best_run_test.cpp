// Covers src/records/previous_best.cpp, src/experience/page_end_game.cpp, the headless driver (src/app/driver).
// The end page of a headless run over a data folder whose history holds
// earlier runs: the stored video (a few seconds) plays to its end and the
// page shows the best of them, in the run's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs.h"
#include "records/activity_iri.h"
#include "records/learner.h"
#include "records/statements.h"
#include "support/driver_scripts.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/video_test_files.h"

namespace aed {
namespace {

constexpr const char* kTrainee = "c0ffee00-0000-4000-8000-000000000001";

// The trainee this installation records its runs under (its identifier is
// put in the preferences of the data folder), or another one.
eng::Json Trainee(const char* id = kTrainee) {
  eng::MemoryPreferences prefs;
  prefs.SetString(kLearnerIdKey, id);
  return LearnerActor(RecordsConfig{}, prefs);
}

// A completed run of the out-of-hospital scenario as the history keeps it.
std::string Completed(const std::string& model, const std::string& language, int right, int questions,
                      const std::string& registration, const eng::Json& actor = Trainee()) {
  RunRecord run{actor,
                registration,
                RunActivityIri(RecordsConfig{}.activityBase, "ExtraOspedaliero", model, language),
                language,
                {"Emergenza", "Emergency"}};
  return eng::WriteJson(
             CompletedStatement(run, {"00000000-0000-4000-8000-00000000000" + registration, "2026-12-24T02:30:00.000Z"},
                                ScoreRecord{right, questions, false, 60})) +
         "\n";
}

struct EndCase {
  const char* name;
  const char* language;
  std::string history;
  const char* line;  // on both canvases
  // With a question: answered right, then a restart whose question times
  // out; the run before is an earlier run of the next.
  const char* afterRestart = nullptr;
};

constexpr const char* kOneQuestion = "SAFETY,1,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n";

class PreviousBestRun : public testing::TestWithParam<EndCase> {};

TEST_P(PreviousBestRun, TheEndPageShowsTheBestEarlierResult) {
  testsupport::TempDir tmp("best-run");
  const std::string stem = std::string("ExtraOspedaliero_Zoll_") + GetParam().language;
  tmp.Put("data/videos/" + stem + "_bookmarks.txt", GetParam().afterRestart ? kOneQuestion : "");
  tmp.Put("data/videos/" + stem + "_poi.txt", "");
  vidtest::WriteMp4(tmp, "data/videos/" + stem + ".mp4", 3);
  if (!GetParam().history.empty()) tmp.Put("data/records/history.jsonl", GetParam().history);
  const std::string line = GetParam().line;
  std::string script = testsupport::kToTheVideo;
  if (GetParam().afterRestart) script += "until page Question 10\ntap Canvas_MO/Page_Question/firstAnswerButton\n";
  script += "until page EndGame 30\nexpect text Canvas_MO/Page_Endagame/previousBestText \"" + line +
            "\"\nexpect text Canvas_VR/Page_Endagame/previousBestText \"" + line + "\"\n";
  if (GetParam().afterRestart)
    script +=
        "tap Canvas_MO/Page_Endagame/restartButton\nuntil page Question 10\nuntil page EndGame 30\n"
        "expect text Canvas_MO/Page_Endagame/previousBestText \"" +
        std::string(GetParam().afterRestart) + "\"\n";
  eng::JsonFilePreferences(tmp.At("data/prefs.json")).SetString(kLearnerIdKey, kTrainee);
  const testsupport::ProcessResult r =
      testsupport::RunInProcess({"aed360", "--headless", "--script", tmp.Put("t.script", script), "--data-dir",
                                 tmp.At("data"), "--system-language", GetParam().language});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Histories, PreviousBestRun,
    testing::Values(EndCase{"English", "en",
                            Completed("Zoll", "en", 3, 5, "a") + "{\"torn\n" + Completed("Zoll", "it", 4, 5, "b") +
                                Completed("Physio", "en", 1, 1, "c") +
                                Completed("Zoll", "en", 1, 1, "d", Trainee("another-trainee")),
                            "Previous best: 80%"},
                    EndCase{"Italian", "it", Completed("Zoll", "en", 3, 4, "a"), "Miglior risultato precedente: 75%"},
                    EndCase{"OtherModelOnly", "en", Completed("Physio", "en", 1, 1, "c"), ""},
                    EndCase{"AnotherTraineeOnly", "en", Completed("Zoll", "en", 1, 1, "d", Trainee("another-trainee")),
                            ""},
                    EndCase{"NoHistory", "en", "", ""}, EndCase{"TheRunBefore", "en", "", "", "Previous best: 100%"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A long history (tens of megabytes, as years on one kiosk make) is read
// over frames: the end page shows at once without the line, and the line
// follows a few frames later.
TEST(PreviousBestRunLong, TheLineFollowsWithoutHoldingTheEndPagesFrame) {
  testsupport::TempDir tmp("best-long");
  const std::string stem = "ExtraOspedaliero_Zoll_en";
  tmp.Put("data/videos/" + stem + "_bookmarks.txt", "");
  tmp.Put("data/videos/" + stem + "_poi.txt", "");
  vidtest::WriteMp4(tmp, "data/videos/" + stem + ".mp4", 3);
  std::string history;
  const std::string low = Completed("Zoll", "en", 1, 5, "a");
  while (history.size() < (48u << 20)) history += low;
  history += Completed("Zoll", "en", 4, 5, "b");
  tmp.Put("data/records/history.jsonl", history);
  eng::JsonFilePreferences(tmp.At("data/prefs.json")).SetString(kLearnerIdKey, kTrainee);
  const std::string script = std::string(testsupport::kToTheVideo) +
                             "until page EndGame 30\n"
                             "expect text Canvas_MO/Page_Endagame/previousBestText \"\"\n"
                             "until text Canvas_MO/Page_Endagame/previousBestText \"Previous best: 80%\" 60\n"
                             "expect page EndGame\n";
  const testsupport::ProcessResult r =
      testsupport::RunInProcess({"aed360", "--headless", "--script", tmp.Put("t.script", script), "--data-dir",
                                 tmp.At("data"), "--system-language", "en"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace aed
