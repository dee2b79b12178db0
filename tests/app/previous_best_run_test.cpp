// The end page of a headless run over a data folder whose history holds
// earlier runs: the stored video (a few seconds) plays to its end and the
// page shows the best of them, in the run's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "support/temp_dir.h"
#include "support/video_test_files.h"

namespace aed {
namespace {

std::string Completed(const std::string& modelAndLanguage, double scaled, const std::string& registration) {
  return "{\"verb\":{\"id\":\"http://adlnet.gov/expapi/verbs/completed\"},\"object\":{\"id\":"
         "\"http://aed360.example/activities/ExtraOspedaliero/" +
         modelAndLanguage + "\"},\"result\":{\"score\":{\"scaled\":" + std::to_string(scaled) +
         "}},\"context\":{\"registration\":\"" + registration + "\"}}\n";
}

const std::string kToTheVideo =
    "load _1_Menu SmartPhone\n"
    "until page SceneSelector 3\n"
    "tap Canvas_MO/Page_SceneSelector/outOspitalScenarioBtn\n"
    "tap Canvas_MO/Page_DaeSelector/daeZollBtn\n"
    "until page Device 3\n"
    "tap Canvas_MO/Page_Device/mobileBtn\n"
    "until scene _2_MainScene 3\n";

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
  std::string script = kToTheVideo;
  if (GetParam().afterRestart) script += "until page Question 10\ntap Canvas_MO/Page_Question/firstAnswerButton\n";
  script += "until page EndGame 30\nexpect text Canvas_MO/Page_Endagame/previousBestText \"" + line +
            "\"\nexpect text Canvas_VR/Page_Endagame/previousBestText \"" + line + "\"\n";
  if (GetParam().afterRestart)
    script +=
        "tap Canvas_MO/Page_Endagame/restartButton\nuntil page Question 10\nuntil page EndGame 30\n"
        "expect text Canvas_MO/Page_Endagame/previousBestText \"" +
        std::string(GetParam().afterRestart) + "\"\n";
  std::vector<std::string> args = {"aed360",       "--headless",        tmp.Put("t.script", script), "--data-dir",
                                   tmp.At("data"), "--system-language", GetParam().language};
  args.insert(args.begin() + 2, "--script");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = RunApplication(int(argv.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 0) << out << err;
}

INSTANTIATE_TEST_SUITE_P(
    Histories, PreviousBestRun,
    testing::Values(EndCase{"English", "en",
                            Completed("Zoll/en", 0.6, "a") + "{\"torn\n" + Completed("Zoll/it", 0.8, "b") +
                                Completed("Physio/en", 1.0, "c"),
                            "Previous best: 80%"},
                    EndCase{"Italian", "it", Completed("Zoll/en", 0.75, "a"), "Miglior risultato precedente: 75%"},
                    EndCase{"OtherModelOnly", "en", Completed("Physio/en", 1.0, "c"), ""},
                    EndCase{"NoHistory", "en", "", ""}, EndCase{"TheRunBefore", "en", "", "", "Previous best: 100%"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aed
