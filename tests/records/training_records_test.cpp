// Covers src/records/records_sender.cpp, src/records/training_recorder.cpp, src/records/records_config.cpp, the
// headless driver (src/app/driver).
// Training runs of the application on the headless driver, against the sample
// content served on loopback and a learning record store started by the test:
// what the store receives, what waits in the outbox when it cannot, what a
// killed run leaves and the next run sends, and where the credentials go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "catalog/catalog_file_format.h"
#include "catalog/simple_kvp_file_backend.h"
#include "content/video_data.h"
#include "support/driver_scripts.h"
#include "support/lrs_server.h"
#include "support/process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/xapi_rules.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::LrsServer;
using testsupport::ReadFile;
using testsupport::TempDir;

const std::string kStem = "ExtraOspedaliero_Zoll_en";
const std::string kRunIri = "http://aed360.example/activities/ExtraOspedaliero/Zoll/en";
const std::string kVerbs = "http://adlnet.gov/expapi/verbs/";
const std::string kUser = "trainer-7a31";
const std::string kPassword = "Kq7-zebra-Hx42!";

// The texts of a catalogue file, read as the application reads it.
std::map<std::string, std::string> Catalogue(const std::string& path) {
  const aed::SimpleKVPFileBackend files;
  const aed::CatalogFileMarks marks{files.dictionaryStartKEY, files.dictionaryComment, files.catalogueFileHeader};
  std::map<std::string, std::string> texts;
  for (const auto& [key, entry] : aed::ReadCatalogText(ReadFile(path), marks, path)) texts[key] = entry.value;
  return texts;
}

// The questions of a bookmark file in the order the application asks them.
std::vector<aed::Bookmark> Questions(const std::string& bookmarkFile) {
  auto bookmarks = aed::VideoData::CreateBookMarks(ReadFile(bookmarkFile));
  return bookmarks ? *bookmarks.value : std::vector<aed::Bookmark>{};
}

// The statements of a record file; a line that is no JSON object stays as a text, to show.
std::vector<json> Lines(const std::string& path) {
  std::vector<json> out;
  std::istringstream in(ReadFile(path));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) {
      json s = json::parse(line, nullptr, false);
      out.push_back(s.is_object() ? s : json("not a statement: " + line));
    }
  return out;
}

std::vector<std::string> Ids(const std::vector<json>& statements) {
  std::vector<std::string> ids;
  for (const json& s : statements) ids.push_back(s.is_object() ? s.value("id", "") : s.dump());
  return ids;
}

std::string Verbs(const std::vector<json>& statements) {
  std::string out;
  for (const json& s : statements) {
    const std::string id =
        s.is_object() && s.contains("verb") && s["verb"].is_object() ? s["verb"].value("id", "") : s.dump();
    out += (out.empty() ? "" : " ") + (id.rfind(kVerbs, 0) == 0 ? id.substr(kVerbs.size()) : id);
  }
  return out;
}

// The sample entry made once, served for every test, and a data folder that
// holds it downloaded, copied for each test.
struct Sample {
  TempDir dir{"records-sample"};
  std::unique_ptr<testsupport::BackgroundProcess> server;
  std::string url;
  std::string error;
  std::vector<aed::Bookmark> questions;
  std::map<std::string, std::string> en, it;

  std::string Content() const { return dir.At("content"); }
  std::string Data() const { return dir.At("data"); }
};

Sample* sample = nullptr;

class TrainingRecordsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample = new Sample;
    Sample& s = *sample;
    auto made =
        testsupport::RunProcess({AED360_CONTENT_TOOL, "sample", s.Content(), "--only", kStem, "--duration", "4"},
                                {.timeoutSeconds = 240, .env = {}});
    if (made.status != 0) {
      s.error = "the sample was not made: " + made.out + made.err;
      return;
    }
    s.server = std::make_unique<testsupport::BackgroundProcess>(
        std::vector<std::string>{AED360_CONTENT_TOOL, "serve", s.Content(), "--port", "0"});
    const std::string first = s.server->FirstLine(10).value_or("");
    std::smatch m;
    static const std::regex at(R"(.* at (http://127\.0\.0\.1:\d+/))");
    if (!std::regex_match(first, m, at)) {
      s.error = "the content server did not start: " + first;
      return;
    }
    s.url = m[1];
    s.questions = Questions(s.Content() + "/" + kStem + "_bookmarks.txt");
    s.en = Catalogue(std::string(AED360_SOURCE_DIR) + "/assets/Languages/en.txt");
    s.it = Catalogue(std::string(AED360_SOURCE_DIR) + "/assets/Languages/it.txt");
    auto download = testsupport::RunProcess(
        {AED360, "--headless", "--script", std::string(AED360_SOURCE_DIR) + "/tests/e2e/training_run_1_download.script",
         "--data-dir", s.Data(), "--server", s.url, "--system-language", "en", "--frame-dt", "0.02", "--real-time",
         "--log", s.dir.At("download.log")},
        {.timeoutSeconds = 120, .env = {}});
    if (download.status != 0) s.error = "the sample was not downloaded: " + download.out + s.dir.Read("download.log");
  }

  static void TearDownTestSuite() {
    delete sample;
    sample = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(sample->error.empty()) << sample->error;
    ASSERT_GE(sample->questions.size(), 3u) << "the sample has too few bookmarks for these runs";
    ASSERT_TRUE(store.ok());
    fs::copy(sample->Data(), data(), fs::copy_options::recursive);
  }

  std::string data() const { return work.At("data"); }
  std::string outbox() const { return work.At("data/records/outbox.jsonl"); }
  std::string history() const { return work.At("data/records/history.jsonl"); }

  // The default configuration with a "records" object over it.
  std::string Config(const json& records) const {
    json config = json::parse(ReadFile(AED360_CONFIG_FILE));
    config["records"] = records;
    return work.Put("aed360.json", config.dump(2));
  }
  std::string Config() const {
    return Config({{"endpoint", store.Endpoint()}, {"username", kUser}, {"password", kPassword}});
  }

  // From the menu to the experience on the phone, on the stored sample.
  static std::string ToTheVideo() { return testsupport::kToTheVideo; }

  // The answer given to question k: 0 for none (it times out). One is
  // answered wrongly and one left to time out, the rest are right.
  static int Pick(size_t k) {
    const auto& q = sample->questions;
    if (k == q.size() - 2) return 0;
    return k == 1 ? 3 - q[k].Answer : q[k].Answer;
  }
  static int Right() {
    int n = 0;
    for (size_t k = 0; k < sample->questions.size(); ++k) n += Pick(k) == sample->questions[k].Answer;
    return n;
  }

  static std::string Answer(int pick) {
    if (pick == 0) return "until page Empty 20\n";
    return std::string("tap Canvas_MO/Page_Question/") + (pick == 1 ? "firstAnswerButton" : "secondAnswerButton") +
           "\nuntil page Empty 3\n";
  }

  // A whole run to the end page, every question answered as Pick says; then
  // a few seconds on the end page while the records are sent.
  static std::string WholeRun() {
    std::string s = ToTheVideo();
    for (size_t k = 0; k < sample->questions.size(); ++k) s += "until page Question 10\n" + Answer(Pick(k));
    return s + "until page EndGame 30\nrun 5\n";
  }

  testsupport::ProcessResult Drive(const std::string& name, const std::string& script, const std::string& config,
                                   std::vector<std::string> env = {}) {
    return testsupport::RunProcess(DriverArgs(name, script, config), {.timeoutSeconds = 120, .env = std::move(env)});
  }

  std::vector<std::string> DriverArgs(const std::string& name, const std::string& script, const std::string& config,
                                      bool realTime = false) const {
    std::vector<std::string> argv = {AED360,
                                     "--headless",
                                     "--script",
                                     work.Put(name + ".script", script),
                                     "--data-dir",
                                     data(),
                                     "--config",
                                     config,
                                     "--server",
                                     sample->url,
                                     "--system-language",
                                     "en",
                                     "--frame-dt",
                                     "0.02",
                                     "--log",
                                     work.At(name + ".log")};
    if (realTime) argv.push_back("--real-time");
    return argv;
  }

  // Every file of the data folder that holds `text`.
  std::vector<std::string> FilesHolding(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(data()))
      if (e.is_regular_file() && ReadFile(e.path()).find(text) != std::string::npos) found.push_back(e.path());
    return found;
  }

  TempDir work{"records-run"};
  LrsServer store{{"/xapi", kUser, kPassword, 0}};
};

// What every statement of a run shares, and the rules it keeps.
void ExpectOneRun(std::vector<json> statements) {
  ASSERT_FALSE(statements.empty());
  const json registration = statements[0]["context"]["registration"];
  const json actor = statements[0]["actor"];
  std::set<std::string> ids;
  for (json& s : statements) {
    std::string broken;
    for (const std::string& v : testsupport::XapiViolations(s)) broken += v + "\n";
    EXPECT_EQ(broken, "") << s.dump();
    EXPECT_TRUE(ids.insert(s.value("id", "")).second) << "id twice: " << s.dump();
    EXPECT_EQ(s["context"]["registration"], registration) << s.dump();
    EXPECT_EQ(s["context"]["platform"], "aed360");
    EXPECT_EQ(s["context"]["language"], "en");
    EXPECT_EQ(s["actor"], actor);
    EXPECT_FALSE(s.contains("version") || s.contains("stored") || s.contains("authority")) << s.dump();
  }
  EXPECT_TRUE(registration.is_string() && testsupport::IsUuid(registration.get<std::string>())) << registration;
}

TEST_F(TrainingRecordsTest, ARunReachesTheStoreAndTheHistory) {
  const std::string config = Config(
      {{"endpoint", store.Endpoint() + "/"}, {"username", kUser}, {"password", kPassword}, {"passThreshold", 75}});
  auto run = Drive("run", WholeRun(), config);
  ASSERT_EQ(run.status, 0) << run.out << run.err << work.Read("run.log");

  const auto& q = sample->questions;
  std::vector<json> got = store.Statements();
  const int right = Right();
  const int percent = right * 100 / static_cast<int>(q.size());
  const std::string ending = percent >= 75 ? "passed" : "failed";
  std::string verbs = "initialized";
  for (size_t k = 0; k < q.size(); ++k) verbs += " answered";
  EXPECT_EQ(Verbs(got), verbs + " completed " + ending);
  ASSERT_EQ(got.size(), q.size() + 3);
  ExpectOneRun(got);

  // The trainee: an account of the default home page, named by the
  // installation's identifier kept in the preferences.
  json& actor = got[0]["actor"];
  EXPECT_EQ(actor["account"]["homePage"], "http://aed360.example");
  const std::string learner = actor["account"].value("name", "");
  EXPECT_TRUE(testsupport::IsUuid(learner)) << learner;
  // The scan of the data folder finds what is there (the credentials are checked with it below).
  EXPECT_NE(FilesHolding(learner), std::vector<std::string>{}) << "the learner is not in the preferences";

  EXPECT_EQ(got[0]["object"]["id"], kRunIri);
  EXPECT_EQ(got[0]["object"]["definition"]["type"], "http://adlnet.gov/expapi/activities/simulation");
  EXPECT_FALSE(got[0]["context"].contains("contextActivities"));

  for (size_t k = 0; k < q.size(); ++k) {
    SCOPED_TRACE("question " + std::to_string(k + 1));
    json& s = got[k + 1];
    json& object = s["object"];
    EXPECT_EQ(object["id"], kRunIri + "/question/" + std::to_string(k + 1));
    json& d = object["definition"];
    EXPECT_EQ(d["type"], "http://adlnet.gov/expapi/activities/cmi.interaction");
    EXPECT_EQ(d["interactionType"], "choice");
    EXPECT_EQ(d["description"], json({{"it", sample->it[q[k].Text]}, {"en", sample->en[q[k].Text]}}));
    ASSERT_EQ(d["choices"].size(), 2u);
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(d["choices"][c]["id"], std::to_string(c + 1));
      EXPECT_EQ(d["choices"][c]["description"], json({{"it", sample->it[c == 0 ? q[k].Answer1 : q[k].Answer2]},
                                                      {"en", sample->en[c == 0 ? q[k].Answer1 : q[k].Answer2]}}));
    }
    EXPECT_EQ(d["correctResponsesPattern"], json::array({std::to_string(q[k].Answer)}));
    const int pick = Pick(k);
    EXPECT_EQ(s["result"]["success"], pick == q[k].Answer);
    if (pick == 0)
      EXPECT_FALSE(s["result"].contains("response")) << s["result"].dump();
    else
      EXPECT_EQ(s["result"]["response"], std::to_string(pick));
    EXPECT_TRUE(s["result"].contains("duration"));
    EXPECT_EQ(s["context"]["contextActivities"]["parent"],
              json::array({{{"objectType", "Activity"}, {"id", kRunIri}}}));
  }

  json& completed = got[q.size() + 1];
  EXPECT_EQ(completed["object"]["id"], kRunIri);
  json& result = completed["result"];
  EXPECT_EQ(result["score"]["raw"], right);
  EXPECT_EQ(result["score"]["min"], 0);
  EXPECT_EQ(result["score"]["max"], q.size());
  EXPECT_NEAR(result["score"]["scaled"].get<double>(), double(right) / double(q.size()), 1e-3);
  EXPECT_EQ(result["success"], percent >= 75);
  EXPECT_EQ(result["completion"], true);
  EXPECT_TRUE(result.contains("duration"));
  json& verdict = got.back();
  EXPECT_EQ(verdict["object"], completed["object"]);
  EXPECT_EQ(verdict["result"], completed["result"]);

  // Accepted, so the outbox holds nothing; the history holds them all.
  EXPECT_TRUE(Lines(outbox()).empty()) << ReadFile(outbox());
  EXPECT_EQ(Lines(history()), got);

  // The export: the history as one JSON array.
  auto exported = testsupport::RunProcess({AED360, "--export-records", work.At("export.json"), "--data-dir", data()});
  ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
  EXPECT_EQ(json::parse(work.Read("export.json"), nullptr, false), json(got));

  // The credentials: in the Authorization header of every request, and in no
  // file of the data folder, the log or the output.
  const std::string basic = httplib::make_basic_authentication_header(kUser, kPassword).second;
  const auto seen = store.Requests();
  ASSERT_FALSE(seen.empty());
  for (const auto& r : seen) EXPECT_EQ(r.Header("Authorization"), basic) << r.method << " " << r.path;
  for (const std::string& secret : {kPassword, basic.substr(std::string("Basic ").size())}) {
    EXPECT_EQ(FilesHolding(secret), std::vector<std::string>{}) << secret;
    EXPECT_EQ(work.Read("run.log").find(secret), std::string::npos);
    EXPECT_EQ((run.out + run.err + exported.out + exported.err).find(secret), std::string::npos);
    EXPECT_EQ(work.Read("export.json").find(secret), std::string::npos);
  }
  EXPECT_NE(ReadFile(config).find(kPassword), std::string::npos);
}

// The password taken from the environment is gone from what the same user
// can read of the running program's environment (/proc/PID/environ), not
// only from the environment the program sees.
TEST_F(TrainingRecordsTest, ThePasswordLeavesTheRunningProgramsEnvironment) {
  testsupport::ScopedEnv env;
  env.Set("AED360_LRS_USERNAME", kUser.c_str());
  env.Set("AED360_LRS_PASSWORD", kPassword.c_str());
  env.Set("AED360_TEST_MARK", "still-here");
  testsupport::BackgroundProcess app(DriverArgs("env", "run 600\n", Config({{"endpoint", store.Endpoint()}}), true));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (work.Read("env.log").find("Training records are sent to") == std::string::npos && app.Running() &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(app.Running()) << work.Read("env.log");
  const std::string environ = ReadFile("/proc/" + std::to_string(app.Pid()) + "/environ");
  EXPECT_NE(environ.find("AED360_TEST_MARK=still-here"), std::string::npos) << "not the program's environment";
  EXPECT_EQ(environ.find(kPassword), std::string::npos);
}

// Credentials from a file of the owner's alone reach the store; a file that
// others may read is refused with the log saying why, and the statements wait.
TEST_F(TrainingRecordsTest, CredentialsComeFromAFileOfTheOwnersAlone) {
  const std::string line = testsupport::MinimalStatement("00000001-1111-4111-8111-111111111111").dump() + "\n";
  const std::string credentials =
      work.Put("credentials.json", json{{"username", kUser}, {"password", kPassword}}.dump());
  const std::string config = Config({{"endpoint", store.Endpoint()}, {"credentialsFile", credentials}});
  for (const mode_t mode : {0644, 0600}) {
    SCOPED_TRACE(mode);
    fs::create_directories(work.At("data/records"));
    std::ofstream(outbox(), std::ios::trunc) << line;
    ASSERT_EQ(::chmod(credentials.c_str(), mode), 0);
    const std::string name = "file" + std::to_string(mode);
    const std::string script = mode == 0600 ? "until log INFO \"Training records sent: 1\" 20\n" : "run 2\n";
    testsupport::ProcessOptions options;
    options.timeoutSeconds = 60;
    auto run = testsupport::RunProcess(DriverArgs(name, script, config, true), options);
    ASSERT_EQ(run.status, 0) << run.out << run.err << work.Read(name + ".log");
    const std::string log = work.Read(name + ".log");
    EXPECT_EQ(log.find(kPassword), std::string::npos);
    if (mode == 0600) {
      EXPECT_EQ(store.Statements().size(), 1u);
      EXPECT_EQ(ReadFile(outbox()), "");
      continue;
    }
    EXPECT_NE(log.find("ERROR: Training records are not sent: the credentials file " + credentials +
                       " may be read or changed by other users (permissions 0644)"),
              std::string::npos)
        << log;
    EXPECT_TRUE(store.Statements().empty());
    EXPECT_EQ(ReadFile(outbox()), line);
  }
}

// A store that cannot be reached, or fails: the run ends as ever and its
// statements wait in the outbox.
class TrainingRecordsDownTest : public TrainingRecordsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrainingRecordsDownTest, TheRunCompletesAndTheStatementsWait) {
  if (GetParam() == 0)
    store.Down();
  else
    store.FailWith(GetParam());
  const std::string script = WholeRun() +
                             "expect page EndGame\n"
                             "expect active Canvas_MO/Page_Endagame/goHomeBtn\n";
  auto run = Drive("down", script, Config());
  ASSERT_EQ(run.status, 0) << run.out << run.err << work.Read("down.log");
  EXPECT_TRUE(store.Statements().empty());
  std::vector<json> waiting = Lines(outbox());
  EXPECT_EQ(Verbs(waiting).substr(0, 11), "initialized");
  EXPECT_EQ(waiting.size(), sample->questions.size() + 3);
  ExpectOneRun(waiting);
  EXPECT_EQ(Lines(history()), waiting);
  if (GetParam() != 0) {
    EXPECT_FALSE(store.Requests().empty()) << "the store was never asked";
  }
}

INSTANTIATE_TEST_SUITE_P(Store, TrainingRecordsDownTest, ::testing::Values(0, 503),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("NotListening")
                                                  : "Answers" + std::to_string(info.param);
                         });

// Killed while the store was down, after some statements were made; the next
// run, with the store up, sends them and its own, every one once. Also when
// the store had kept the first of them already (its answer lost), answering
// a resend with 200 or with 409.
enum class Kept { None, AnswersOk, AnswersConflict };

class TrainingRecordsKilledTest : public TrainingRecordsTest, public ::testing::WithParamInterface<Kept> {};

TEST_P(TrainingRecordsKilledTest, TheNextRunSendsEveryStatementOnce) {
  store.Down();
  const std::string config = Config();
  const std::string held = ToTheVideo() + "until page Question 10\n" + Answer(sample->questions[0].Answer) +
                           "tap Canvas_MO/C_BottomBar/goMenu\n"
                           "expect page Popup_DoubleBUtton\n"
                           "run 600\n";
  {
    testsupport::BackgroundProcess killed(DriverArgs("killed", held, config, true));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Killed as soon as the outbox holds the two statements: the history may
    // not hold the second yet (it is appended after), which the next start mends.
    auto made = [&] { return Lines(outbox()).size() >= 2; };
    while (!made() && killed.Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(killed.Running()) << "the run ended before it was killed: " << work.Read("killed.log");
    killed.Kill();
  }
  std::vector<json> left = Lines(outbox());
  ASSERT_EQ(Verbs(left), "initialized answered") << work.Read("killed.log");
  EXPECT_TRUE(store.Statements().empty());

  if (GetParam() != Kept::None) store.Keep(left[0]);
  store.ConflictOnDuplicate(GetParam() == Kept::AnswersConflict);
  ASSERT_TRUE(store.Up());
  // The credentials from the environment this time, over none configured.
  auto run = Drive("again", WholeRun(), Config({{"endpoint", store.Endpoint()}}),
                   {"AED360_LRS_USERNAME=" + kUser, "AED360_LRS_PASSWORD=" + kPassword});
  ASSERT_EQ(run.status, 0) << run.out << run.err << work.Read("again.log");

  std::vector<json> made = Lines(history());
  std::vector<json> got = store.Statements();
  std::vector<std::string> stored = Ids(got), all = Ids(made);
  EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), stored.size()) << "an id stored twice";
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "an id made twice";
  std::sort(stored.begin(), stored.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(stored, all);
  EXPECT_EQ(made.size(), 2 + sample->questions.size() + 3);
  EXPECT_TRUE(Lines(outbox()).empty()) << ReadFile(outbox());
  // The killed run's two statements, then the new run's, each run whole.
  ASSERT_GE(made.size(), 2u);
  ExpectOneRun({made.begin(), made.begin() + 2});
  ExpectOneRun({made.begin() + 2, made.end()});
  EXPECT_NE(made[0]["context"]["registration"], made[2]["context"]["registration"]);
}

INSTANTIATE_TEST_SUITE_P(Store, TrainingRecordsKilledTest,
                         ::testing::Values(Kept::None, Kept::AnswersOk, Kept::AnswersConflict),
                         [](const ::testing::TestParamInfo<Kept>& info) {
                           switch (info.param) {
                             case Kept::None: return "NothingKept";
                             case Kept::AnswersOk: return "OneKeptResendAnswers200";
                             case Kept::AnswersConflict: return "OneKeptResendAnswers409";
                           }
                           return "";
                         });

// The outbox still holds an earlier run's statements, and the store holds
// another statement under the id of one of them (or will not show it to
// these write-only credentials): a whole run sends everything else, keeps
// that one in the outbox with an error in the log, and asks the store about
// it alone.
class TrainingRecordsConflictTest : public TrainingRecordsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrainingRecordsConflictTest, AStatementHeldDifferentlyStaysInTheOutboxAndTheRestAreSent) {
  const bool mayRead = GetParam();
  LrsServer lrs({"/xapi", kUser, kPassword, 0, mayRead});
  ASSERT_TRUE(lrs.ok());
  std::string earlier, conflicting;
  for (int n = 1; n <= 4; ++n) {
    const json s = testsupport::MinimalStatement("e0000000-0000-4000-8000-00000000000" + std::to_string(n));
    earlier += s.dump() + "\n";
    if (n == 2) conflicting = s.dump() + "\n";
  }
  const std::string heldId = "e0000000-0000-4000-8000-000000000002";
  const json theirs = testsupport::MinimalStatement(heldId, "failed");
  lrs.Keep(theirs);
  fs::create_directories(work.At("data/records"));
  work.Put("data/records/outbox.jsonl", earlier);
  work.Put("data/records/history.jsonl", earlier);

  auto run = Drive("conflict", WholeRun(),
                   Config({{"endpoint", lrs.Endpoint()}, {"username", kUser}, {"password", kPassword}}));
  ASSERT_EQ(run.status, 0) << run.out << run.err << work.Read("conflict.log");

  const std::vector<json> got = lrs.Statements();
  ASSERT_EQ(got.size(), 1 + 3 + sample->questions.size() + 3) << work.Read("conflict.log");
  EXPECT_EQ(got[0], theirs);
  std::vector<json> made = Lines(history());
  EXPECT_EQ(std::vector<json>(got.begin() + 1, got.begin() + 4), (std::vector<json>{made[0], made[2], made[3]}));
  ExpectOneRun({got.begin() + 4, got.end()});
  EXPECT_EQ(ReadFile(outbox()), conflicting);
  const std::string why = mayRead ? "HTTP 409, the store holds another statement with this id"
                                  : "HTTP 409, and the store does not let it be checked (HTTP 403)";
  EXPECT_NE(work.Read("conflict.log")
                .find("ERROR: Training record refused by the store (" + why + "): statement " + heldId +
                      " stays in the outbox"),
            std::string::npos)
      << work.Read("conflict.log");
  EXPECT_EQ(work.Read("conflict.log").find("held by the store already"), std::string::npos);
  int gets = 0;
  for (const auto& r : lrs.Requests()) gets += r.method == "GET";
  EXPECT_EQ(gets, 1);
}

INSTANTIATE_TEST_SUITE_P(Store, TrainingRecordsConflictTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("ShowsWhatItHolds") : std::string("WriteOnlyCredentials");
                         });

// Leaving the video from the bottom bar (during its first question) ends
// the run with terminated.
TEST_F(TrainingRecordsTest, LeavingTheVideoEarlyIsTerminated) {
  const std::string script = ToTheVideo() +
                             "until page Question 20\n"
                             "tap Canvas_MO/C_BottomBar/goMenu\n"
                             "expect page Popup_DoubleBUtton\n"
                             "tap Canvas_MO/Page_PopUpDoubleButton/firstButton\n"
                             "until scene _1_Menu 3\n"
                             "run 5\n";
  auto run = Drive("leave", script, Config());
  ASSERT_EQ(run.status, 0) << run.out << run.err << work.Read("leave.log");
  std::vector<json> got = store.Statements();
  ASSERT_EQ(Verbs(got), "initialized terminated");
  ExpectOneRun(got);
  json& terminated = got[1];
  EXPECT_EQ(terminated["object"]["id"], kRunIri);
  EXPECT_EQ(terminated["result"]["completion"], false);
  EXPECT_TRUE(terminated["result"].contains("duration"));
  EXPECT_FALSE(terminated["result"].contains("score"));
  EXPECT_TRUE(Lines(outbox()).empty());
}

}  // namespace
