// Covers src/app/application.cpp.
#include "app/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/process.h"
#include "support/read_only_folder.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace aed {
namespace {

// The whole program in-process: exit status and what it said on stderr.
class ApplicationTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) { return tmp.Put(name, text); }
  // Puts the program's name in front, as in argv[0]. Each run overwrites err, so a test must check
  // the message before it starts another run.
  int Main(std::vector<std::string> args) {
    args.insert(args.begin(), "aed360");
    testsupport::ProcessResult r = testsupport::RunInProcess(std::move(args));
    err = r.err;
    return r.status;
  }
  // The data folder is only named here, not created, so its existence afterwards tells whether the
  // run got as far as starting. Extra options follow the standard ones.
  int Script(const std::string& text, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--script", Write("t.script", text), "--data-dir",
                                     (dir / "data").string()};
    args.insert(args.end(), more.begin(), more.end());
    return Main(args);
  }

  testsupport::TempDir tmp{"app"};
  // Refers into tmp, so it must stay declared after it: members are initialised in order of
  // declaration.
  const std::filesystem::path& dir = tmp.path();
  std::string err;
};

TEST_F(ApplicationTest, ScriptThatHoldsExitsZero) {
  EXPECT_EQ(Script("expect scene _0_SplashScreen\nframes 2\n"), 0) << err;
  EXPECT_TRUE(std::filesystem::exists(dir / "data"));
}

TEST_F(ApplicationTest, UnknownCommandIsExitTwoBeforeAnythingRuns) {
  EXPECT_EQ(Script("frames 1\n\nwiggle Canvas_MO\n"), 2);
  EXPECT_NE(err.find("t.script:3: unknown command \"wiggle\""), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // nothing was started
}

TEST_F(ApplicationTest, BadPathFailsWithItsLineNumber) {
  EXPECT_EQ(Script("frames 1\n# comment\ntap Canvas_MO/noSuchButton\n"), 1);
  EXPECT_NE(err.find("t.script:3: failed: tap Canvas_MO/noSuchButton (no object at \"Canvas_MO/noSuchButton\")"),
            std::string::npos)
      << err;
}

TEST_F(ApplicationTest, BadInputIsExitTwo) {
  EXPECT_EQ(Main({"--headless", "--script", (dir / "missing.script").string()}), 2);
  EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
  EXPECT_EQ(Main({"--bogus"}), 2);
  EXPECT_NE(err.find("unknown option \"--bogus\""), std::string::npos) << err;
  // The file is valid JSON with a number where a text belongs, so the refusal must come from the
  // check of the value's type and must name the key.
  EXPECT_EQ(Script("frames 1\n", {"--config", Write("bad.json", "{\"serverUrl\": 3}")}), 2);
  EXPECT_NE(err.find("bad.json: \"serverUrl\" must be a text"), std::string::npos) << err;
}

TEST_F(ApplicationTest, OptionsReachTheRun) {
  const std::string log = (dir / "run.log").string();
  // Exit status 0 shows that all the options were accepted together; of their effects, only the
  // log file is looked at below.
  EXPECT_EQ(Script("set free-mb 5\n", {"--log", log, "--system-language", "it", "--frame-dt", "0.05"}), 0) << err;
  std::ifstream in(log);
  std::string first;
  EXPECT_TRUE(std::getline(in, first));  // the log reached the file
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the line begins with the prefix.
  EXPECT_EQ(first.rfind("INFO: ", 0), 0u) << first;
}

// The viewer's loader as --xr says; the close mark reaches the viewer of the run.
TEST_F(ApplicationTest, TheHeadlessViewerFollowsXrAndItsCloseMark) {
  // The common start of the three scripts: it enters the menu for the viewer and gives the viewer
  // half a second to come up or fail.
  const std::string enter = "load _1_Menu CardbBoard\nrun 0.5\n";
  EXPECT_EQ(Script(enter + "expect log ERROR \"Initializing XR Failed.\"\nexpect viewer off\n", {"--xr", "fail"}), 0)
      << err;
  // No --xr option here, so the viewer comes up by default. The viewer must be seen on first, or
  // finding it off after the close would prove nothing.
  EXPECT_EQ(Script(enter + "expect viewer on\nexpect active Canvas_VR\nclose-viewer\nrun 0.2\n"
                           "expect device SmartPhone\nexpect viewer off\n"),
            0)
      << err;
  // Status 1 is the expected outcome: the key step itself has to fail, and the message must
  // explain what arrows do in the viewer.
  EXPECT_EQ(Script(enter + "expect viewer on\nkey Left\n"), 1) << "an arrow in the viewer does nothing here";
  EXPECT_NE(err.find("in the viewer the arrows turn the head"), std::string::npos) << err;
}

TEST_F(ApplicationTest, CheckOptionsRunsNothingAndReportsWhatARunWouldRefuse) {
  // A complete set of good options, so status 0 together with the absent data folder shows that
  // the check passed without starting a run.
  EXPECT_EQ(Main({"--check-options", "--headless", "--script", Write("t.script", "frames 1\n"), "--data-dir",
                  (dir / "data").string(), "--network", "off"}),
            0)
      << err;
  EXPECT_FALSE(std::filesystem::exists(dir / "data"));
  EXPECT_EQ(Main({"--check-options", "--network", "maybe"}), 2);
  EXPECT_NE(err.find("--network"), std::string::npos) << err;
  // The value has the right type but lies out of range, so this reaches a different check from the
  // one for a wrong type.
  EXPECT_EQ(Main({"--check-options", "--config", Write("bad.json", "{\"fadeTime\": -1}")}), 2);
  EXPECT_NE(err.find("\"fadeTime\" must be between"), std::string::npos) << err;
  EXPECT_EQ(Main({"--check-options", "--headless", "--script", (dir / "missing.script").string()}), 2);
  EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
  // The script is readable and the gyro option is a known one; it is their combination with
  // --headless that is refused.
  EXPECT_EQ(Main({"--check-options", "--headless", "--script", Write("m.script", "frames 1\n"), "--gyro", "mouse"}), 2);
  EXPECT_NE(err.find("--gyro mouse runs only in the window"), std::string::npos) << err;
}

// The run logs "RefreshText count :" and "GYROSCOPE DEBUG" lines at INFO.
TEST_F(ApplicationTest, TheTerminalShowsProblemsUnlessDebugIsOnWhileTheLogFileHasEveryLine) {
  const std::string log = (dir / "run.log").string();
  // ASSERT, not EXPECT: the checks below read what this run left in err and in the log, and would
  // mislead if it had failed.
  ASSERT_EQ(Script("frames 3\n", {"--log", log}), 0) << err;
  EXPECT_EQ(err.find("INFO: "), std::string::npos) << err;
  EXPECT_EQ(err.find("DEBUG"), std::string::npos) << err;
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The same run must have this line in its file while err has none, which shows that the terminal
  // filters lines and the log does not.
  EXPECT_NE(logged.find("INFO: GYROSCOPE DEBUG"), std::string::npos) << logged;

  // The same script with debugging on now brings the line to the terminal, so its absence above
  // was down to the setting.
  ASSERT_EQ(Script("frames 3\n", {"--debug", "on"}), 0) << err;
  EXPECT_NE(err.find("INFO: GYROSCOPE DEBUG"), std::string::npos) << err;
}

// A storage folder that a link leads back to the data folder itself, or out
// of it, would hand the application's own files to the version check: the
// run refuses to start and touches nothing.
TEST_F(ApplicationTest, AStorageFolderLeadingToTheDataFolderOrOutOfItIsRefused) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "data");
  // Both targets exist before any run, so a refusal can only concern where the link leads, not a
  // dangling link.
  fs::create_directories(dir / "elsewhere");
  // A relative link target is resolved from the folder that holds the link: "." is the data folder
  // itself and "../elsewhere" is its sibling.
  for (const char* target : {".", "../elsewhere"}) {
    SCOPED_TRACE(target);
    // Removes the link and not the folder it points to. On the first pass there is nothing to
    // remove, which is no error.
    fs::remove(dir / "data" / "videos");
    fs::create_directory_symlink(target, dir / "data" / "videos");
    EXPECT_EQ(Script("frames 1\n"), 2);
    EXPECT_NE(err.find("\"storagePathFolderName\": the storage folder \"videos\" leads to"), std::string::npos) << err;
    EXPECT_NE(err.find("not to a folder of its own inside the data folder"), std::string::npos) << err;
    // The accepted run at the end does write this file, so its absence here means the refused run
    // stopped before writing it.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json"));
  }
  fs::remove(dir / "data" / "videos");
  // The link may be made before its target, as a symlink need not point to anything yet; the
  // folder is there by the time the run starts.
  fs::create_directory_symlink(fs::absolute(dir / "data" / "real-videos"), dir / "data" / "videos");
  fs::create_directories(dir / "data" / "real-videos");
  EXPECT_EQ(Script("frames 1\n"), 0) << err;  // a link to a folder inside it is fine
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));
}

// A data folder that cannot be written (nor hold a new lock file) still
// serves what it holds: the run says it is not claimed and goes on.
TEST_F(ApplicationTest, AReadOnlyDataFolderRunsUnclaimed) {
  // The folder has to exist before it can be made read-only, and the run then meets a data folder
  // that it did not create.
  std::filesystem::create_directories(dir / "data");
  testsupport::ReadOnlyFolder readOnly((dir / "data").string());
  if (!readOnly.Ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  EXPECT_EQ(Script("frames 2\n"), 0) << err;
  EXPECT_NE(err.find("cannot claim the data folder for this run alone"), std::string::npos) << err;
}

TEST_F(ApplicationTest, WithoutADisplayTheWindowSaysSoAndPointsToHeadless) {
  // Declared outside the block so that the status outlives the changed environment, and the checks
  // run after that has gone out of scope.
  int rc = 0;
  {
    testsupport::ScopedEnv env;
    env.Set("DISPLAY", nullptr);
    // Both variables have to go, since either X11 or Wayland alone could still offer a display.
    env.Set("WAYLAND_DISPLAY", nullptr);
    // No --headless here, so the program takes the windowed path and has to find the display
    // missing.
    rc = Main({"--data-dir", (dir / "data").string()});
  }
  EXPECT_EQ(rc, 2);
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace
}  // namespace aed
