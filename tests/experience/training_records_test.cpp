// Covers src/records/training_recorder.cpp, src/records/statements.cpp, src/experience/experience_flow.cpp.
// The training record a run of the experience scene leaves in the data folder.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "catalog/catalog_manager.h"
#include "engine/files.h"
#include "experience_fixture.h"
#include "flow/page_popup_double_button.h"
#include "records/learner.h"
#include "records/record_files.h"
#include "records/record_lines.h"
#include "records/training_recorder.h"
#include "support/xapi_rules.h"

namespace aed::exptest {
namespace {

// Three stops (Q_SAFETY right 1, Q_RESPONSE right 2, Q_CALL right 1) in a 5 s video.
constexpr const char* kThreeStops =
    "SAFETY,1,Q_SAFETY,A_SAFETY_1,A_SAFETY_2,1\n"
    "RESPONSE,2,Q_RESPONSE,A_RESPONSE_1,A_RESPONSE_2,2\n"
    "CALL,3,Q_CALL,A_CALL_1,A_CALL_2,1\n";

class TrainingRecordsTest : public ExperienceTest {
 protected:
  std::string Data() const { return dir.At("data"); }
  std::vector<eng::Json> History() const { return ReadRecords(HistoryPath(Data())); }
  static std::string Text(const eng::Json& s, std::initializer_list<std::string_view> path) {
    const eng::Json* member = s.Get(path);
    return !member ? "(absent)" : member->IsString() ? member->AsString() : eng::WriteJson(*member);
  }
  std::vector<std::string> Verbs() const {
    std::vector<std::string> verbs;
    for (const eng::Json& s : History()) {
      const std::string id = Text(s, {"verb", "id"});
      verbs.push_back(id.substr(id.rfind('/') + 1));
    }
    return verbs;
  }
  TrainingRecorder* Recorder() const { return flow->object().GetComponent<TrainingRecorder>(); }
  void Answer(int which) {
    ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
    Run(0.5);
    if (which == 1)
      Question()->ChooseFirstAnswer();
    else
      Question()->ChooseSecondAnswer();
    ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 1.5));
  }
  void LetTimeOut() {
    ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
    ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 17));
  }
  void ToTheEndPage() {
    ASSERT_TRUE(RunUntil([&] { return flow->currentPage() == PageT::EndGame; }, 6));
  }
  // The bar's menu button pauses the run for `seconds`; "no" (or "yes") ends the pause.
  void PauseFor(double seconds, bool leave = false) {
    ASSERT_TRUE(engine.Find("Canvas_MO/C_BottomBar/goMenu")->GetComponent<eng::UiButton>()->Press());
    Run(seconds);
    auto* popup = dynamic_cast<Page_PopUpDoubleButton*>(Manager_Flow_Base::PageI(PageT::Popup_DoubleButton));
    ASSERT_NE(popup, nullptr);
    if (leave)
      popup->OnClickFirst();
    else
      popup->OnClickSecond();
  }
  void BackToTheMenu() {
    main->LoadScene(SceneT::_1_Menu, DeviceT::SmartPhone);
    Tick(2);
  }
};

// The answers are 1, 1 and none against the right answers 1, 2 and 1: one of three is right, which
// is 33%.
TEST_F(TrainingRecordsTest, ARunRecordsEveryMomentInOrderWithTheScoreOfTheAnswersGiven) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return !History().empty(); }, 2));
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Verbs(), std::vector<std::string>{"initialized"});
  Answer(1);  // right
  Answer(1);  // wrong
  LetTimeOut();
  ToTheEndPage();
  EXPECT_EQ(Label("Canvas_MO/Page_Endagame/resultText"), "Time to review\n33%");

  const std::vector<eng::Json> history = History();
  EXPECT_EQ(Verbs(),
            (std::vector<std::string>{"initialized", "answered", "answered", "answered", "completed", "failed"}));
  ASSERT_EQ(history.size(), 6u);
  const std::string run = "http://aed360.example/activities/ExtraOspedaliero/Zoll/en";
  // All records of one run share this id, which is how they can be told from those of another run.
  const std::string registration = Text(history[0], {"context", "registration"});
  EXPECT_TRUE(testsupport::IsUuid(registration));
  for (const eng::Json& s : history) {
    // The written text is parsed again by a second JSON library, so the rules are checked on the
    // output itself.
    EXPECT_EQ(testsupport::XapiViolations(nlohmann::json::parse(eng::WriteJson(s))), std::vector<std::string>{})
        << eng::WriteJson(s);
    EXPECT_EQ(Text(s, {"context", "registration"}), registration);
    EXPECT_EQ(Text(s, {"context", "language"}), "en");
    EXPECT_EQ(Text(s, {"actor", "account", "name"}), engine.prefs().GetString(kLearnerIdKey));
  }
  EXPECT_EQ(Text(history[0], {"object", "id"}), run);
  // Only the question records name a parent activity; the run's own records have none.
  EXPECT_EQ(Text(history[0], {"context", "contextActivities"}), "(absent)");

  struct Expected {
    const char* response;
    const char* success;
    const char* pattern;
  };
  // A question that timed out counts as wrong and has no response member, not an empty one.
  const Expected answers[] = {{"1", "true", "[\"1\"]"}, {"1", "false", "[\"2\"]"}, {"(absent)", "false", "[\"1\"]"}};
  for (int k = 0; k < 3; ++k) {
    // Record 0 is "initialized", so question k is record k + 1; the question ids count from one as
    // well.
    const eng::Json& s = history[size_t(k) + 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(Text(s, {"object", "id"}), run + "/question/" + std::to_string(k + 1));
    EXPECT_EQ(Text(s, {"result", "response"}), answers[k].response);
    EXPECT_EQ(Text(s, {"result", "success"}), answers[k].success);
    EXPECT_EQ(Text(s, {"object", "definition", "correctResponsesPattern"}), answers[k].pattern);
    EXPECT_EQ(Text(s, {"context", "contextActivities"}),
              R"({"parent":[{"objectType":"Activity","id":")" + run + "\"}]}");
  }
  // The texts the trainee read, in both languages.
  EXPECT_EQ(Text(history[1], {"object", "definition", "description", "en"}), CatalogManager::gs("Q_SAFETY", "en"));
  EXPECT_EQ(Text(history[1], {"object", "definition", "description", "it"}), CatalogManager::gs("Q_SAFETY", "it"));
  EXPECT_NE(CatalogManager::gs("Q_SAFETY", "it"), CatalogManager::gs("Q_SAFETY", "en"));
  // The choices hold both languages although the run was in English.
  EXPECT_NE(Text(history[2], {"object", "definition", "choices"}).find(CatalogManager::gs("A_RESPONSE_2", "it")),
            std::string::npos);
  // From the question shown to the answer, on the engine's clock.
  EXPECT_EQ(Text(history[1], {"result", "duration"}), "PT0.5S");
  // Only the beginning is compared, as the time-out falls on a frame and may add a fraction to the
  // 15 seconds.
  EXPECT_TRUE(Text(history[3], {"result", "duration"}).starts_with("PT15")) << Text(history[3], {"result"});

  // "completed" and "failed" carry the same result; the verb alone tells whether the run passed.
  for (size_t k : {4u, 5u}) {
    EXPECT_EQ(Text(history[k], {"object", "id"}), run);
    EXPECT_EQ(Text(history[k], {"result", "score"}), R"({"raw":1,"min":0,"max":3,"scaled":0.3333333333333333})");
    EXPECT_EQ(Text(history[k], {"result", "success"}), "false");
    EXPECT_EQ(Text(history[k], {"result", "completion"}), "true");
  }
  // The outbox holds the same statements until they are sent.
  EXPECT_EQ(ReadRecords(OutboxPath(Data())), history);

  // The end page goes on to the menu: nothing more, a completed run is not left.
  BackToTheMenu();
  EXPECT_EQ(History().size(), 6u);
}

// The threshold is inclusive and is compared with the floored percentage: two right of three show
// 66%, which passes at 66.
TEST_F(TrainingRecordsTest, ThePassLevelIsTheConfiguredPercentOfTheEndPage) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  Recorder()->config.passThreshold = 66;  // two of three is 66.66…, floored as the end page shows it
  Answer(1);
  Answer(2);
  Answer(2);
  ToTheEndPage();
  EXPECT_TRUE(Label("Canvas_MO/Page_Endagame/resultText").ends_with("\n66%"));
  EXPECT_EQ(Verbs().back(), "passed");
  EXPECT_EQ(Text(History().back(), {"result", "success"}), "true");
}

TEST_F(TrainingRecordsTest, LeavingMidRunIsTerminatedAndARestartIsARunOfItsOwn) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  Run(1);
  BackToTheMenu();
  EXPECT_EQ(Verbs(), (std::vector<std::string>{"initialized", "terminated"}));
  const eng::Json left = History().back();
  EXPECT_EQ(Text(left, {"result"}).find("\"completion\":false"), 1u) << Text(left, {"result"});
  // A 1 s stop, its 1 s hold and 1 s of the question.
  EXPECT_TRUE(Text(left, {"result", "duration"}).starts_with("PT3")) << Text(left, {"result"});

  // Again, to the end, then the end page's restart: the restarted run has a
  // registration of its own and the finished one is not terminated.
  Load();
  Answer(1);
  Answer(2);
  Answer(1);
  ToTheEndPage();
  main->LoadScene(SceneT::_2_MainScene, DeviceT::none);
  Tick(2);
  flow = ExperienceFlow::i.get();
  ASSERT_TRUE(RunUntil([&] { return History().size() == 9; }, 2));
  // The scene ends without the menu, as when the application is closed.
  engine.Destroy(&flow->object());
  Tick();
  const std::vector<eng::Json> history = History();
  EXPECT_EQ(Verbs(), (std::vector<std::string>{"initialized", "terminated", "initialized", "answered", "answered",
                                               "answered", "completed", "passed", "initialized", "terminated"}));
  ASSERT_EQ(history.size(), 10u);
  const std::string first = Text(history[0], {"context", "registration"});
  const std::string second = Text(history[2], {"context", "registration"});
  const std::string third = Text(history[8], {"context", "registration"});
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(Text(history[9], {"context", "registration"}), third);
  EXPECT_EQ(Text(history[7], {"context", "registration"}), second);
  // One trainee throughout.
  EXPECT_EQ(Text(history[0], {"actor"}), Text(history[9], {"actor"}));
}

double Seconds(const std::string& isoDuration) {  // "PT7.43S", as the records write under a minute
  return isoDuration.starts_with("PT") ? std::stod(isoDuration.substr(2)) : -1;
}

TEST_F(TrainingRecordsTest, TheTimeTheRunStoodPausedIsNoPartOfAnyDuration) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return !History().empty(); }, 2));
  const double began = engine.time();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  Run(0.5);
  PauseFor(4.5);
  Run(0.5);
  Question()->ChooseFirstAnswer();
  ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 1.5));
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  Run(1);
  PauseFor(9);
  ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 17));  // the time runs out
  Answer(1);
  ToTheEndPage();
  const double paused = 4.5 + 9;

  const std::vector<eng::Json> history = History();
  ASSERT_EQ(Verbs(),
            (std::vector<std::string>{"initialized", "answered", "answered", "answered", "completed", "failed"}));
  EXPECT_EQ(Text(history[1], {"result", "duration"}), "PT1S") << "0.5 s before the pause and 0.5 s after";
  const double timedOut = Seconds(Text(history[2], {"result", "duration"}));
  EXPECT_GE(timedOut, 15);
  EXPECT_LT(timedOut, 15.2) << "the answer time, not the time on the clock";
  EXPECT_EQ(Text(history[3], {"result", "duration"}), "PT0.5S");
  const double run = Seconds(Text(history[4], {"result", "duration"}));
  EXPECT_NEAR(run, engine.time() - began - paused, 0.1);
}

TEST_F(TrainingRecordsTest, ALeftRunsDurationEndsWhereThePauseBegan) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  Run(1);
  PauseFor(6, true);  // "yes": to the menu
  Tick(2);
  ASSERT_EQ(SceneName(), ToString(SceneT::_1_Menu));
  EXPECT_EQ(Verbs(), (std::vector<std::string>{"initialized", "terminated"}));
  // A 1 s stop, its 1 s hold and 1 s of the question.
  EXPECT_NEAR(Seconds(Text(History().back(), {"result", "duration"})), 3, 0.1) << Text(History().back(), {"result"});
}

TEST_F(TrainingRecordsTest, NothingIsRecordedWhenTheVideoNeverStarted) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter(ScenarioT::ExtraOspedaliero, DeviceT::Cardboard);
  Run(2);  // on the viewer's set-up pop-ups
  ASSERT_TRUE(PopUpShown());
  BackToTheMenu();
  EXPECT_FALSE(eng::FileExists(HistoryPath(Data())));
  EXPECT_FALSE(eng::FileExists(OutboxPath(Data())));
}

// A failed save must not disturb the trainee: all three answers are right and the end page still
// shows 100%.
TEST_F(TrainingRecordsTest, ARecordThatCannotBeSavedIsLoggedAndTheRunGoesOn) {
  // A file where the records folder should be: nothing can be written there.
  ASSERT_TRUE(eng::WriteTextFileAtomic(Data() + "/records", "in the way"));
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  Answer(1);
  Answer(2);
  Answer(1);
  ToTheEndPage();
  EXPECT_EQ(Label("Canvas_MO/Page_Endagame/resultText"),
            CatalogManager::gs("PERFORMANCE_EXTRAOSPEDALE_GOOD_TITLE") + "\n100%");
  EXPECT_TRUE(log.Contains("Training record not saved: cannot create folder " + Data() + "/records"));
}

// A full disk, as the file-size limit makes one, takes the outbox's append
// but still has room for the history's smaller file: the statement is not
// added to the history unsent, and once the disk has room it is queued
// before the next one, and both reach the history in order.
TEST_F(TrainingRecordsTest, AStatementTheOutboxCannotTakeWaitsAndIsQueuedBeforeTheNext) {
  // Statements an earlier run left unsent make the outbox the larger file.
  std::string earlier;
  for (int n = 0; n < 30; ++n)
    earlier +=
        nlohmann::json(testsupport::MinimalStatement("e0000000-0000-4000-8000-0000000000" + std::to_string(10 + n)))
            .dump() +
        "\n";
  ASSERT_TRUE(eng::WriteTextFileAtomic(OutboxPath(Data()), earlier));
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  ASSERT_TRUE(RunUntil([&] { return History().size() == 1; }, 2));
  ASSERT_TRUE(RunUntil([&] { return QuestionOpen(); }, 3));
  const long long outboxBytes = eng::FileSizeOf(OutboxPath(Data()));
  ASSERT_GT(outboxBytes, 2 * eng::FileSizeOf(HistoryPath(Data())) + 4000);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit full = old;
  full.rlim_cur = rlim_t(outboxBytes) + 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  Question()->ChooseFirstAnswer();
  ASSERT_TRUE(RunUntil([&] { return !flow->quest; }, 1.5));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Training record not saved: cannot write " + OutboxPath(Data())));
  EXPECT_EQ(Verbs(), std::vector<std::string>{"initialized"});
  Answer(2);
  EXPECT_EQ(Verbs(), (std::vector<std::string>{"initialized", "answered", "answered"}));
  EXPECT_TRUE(log.Contains("Training records saved after all: 1 statement(s) that waited"));
  std::vector<eng::Json> outbox = ReadRecords(OutboxPath(Data()));
  ASSERT_EQ(outbox.size(), 30u + 3u);
  EXPECT_EQ(std::vector<eng::Json>(outbox.begin() + 30, outbox.end()), History());
  EXPECT_EQ(Text(History()[1], {"result", "response"}), "1");
  EXPECT_EQ(Text(History()[2], {"result", "response"}), "2");
}

TEST_F(TrainingRecordsTest, AConfiguredMailboxIsTheTraineeAndNoIdIsMade) {
  StoreVideo(ScenarioT::ExtraOspedaliero, kThreeStops, "", 5);
  Enter();
  // Set before the first record is written, since that record already names the trainee.
  Recorder()->config.learnerMbox = "mailto:trainee@school.example";
  ASSERT_TRUE(RunUntil([&] { return !History().empty(); }, 2));
  ASSERT_EQ(History().size(), 1u);
  EXPECT_EQ(Text(History()[0], {"actor"}), R"({"objectType":"Agent","mbox":"mailto:trainee@school.example"})");
  // With a mailbox configured, no learner id may be left in the preferences either.
  EXPECT_FALSE(engine.prefs().HasKey(kLearnerIdKey));
}

}  // namespace
}  // namespace aed::exptest
