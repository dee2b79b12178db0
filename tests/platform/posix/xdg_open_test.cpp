// Covers src/platform/posix/xdg_open.cpp.
#include "platform/posix/xdg_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

namespace {

// xdg-open replaced by a script that records its arguments, one per line.
class XdgOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = dir + "/args";
    const std::string script = dir + "/xdg-open";
    // The script writes to a .part file and renames it at the end, so WaitForRecord never reads a
    // half-written list. It calls mv by its full path because PATH will hold only the temporary
    // directory.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record
                          << ".part'\n/bin/mv '" << record << ".part' '" << record << "'\n";
    ::chmod(script.c_str(), 0755);
    env.Set("PATH", dir.c_str());
  }
  // The opener runs detached; give it time to leave its record.
  std::optional<std::string> WaitForRecord() const {
    // A thousand tries 10 ms apart give the script about ten seconds; after that the empty result
    // fails the caller's check.
    for (int i = 0; i < 1000; ++i) {
      if (auto text = eng::ReadTextFile(record)) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  ScopedEnv env;
  testsupport::TempDir tmp{"xdg"};
  // Initialised from tmp, so it has to stay declared after it.
  std::string dir = tmp.str();
  std::string record;
};

TEST_F(XdgOpenTest, PassesTheUrlAsOneArgumentWithoutAShell) {
  // A shell would split this at the space and the semicolon, and run the touch and both id
  // substitutions.
  const std::string url = "https://example.org/a b?x=1;touch " + dir + "/pwned&y=$(id)`id`";
  ASSERT_TRUE(plat::OpenUrlWithXdgOpen(url));
  EXPECT_EQ(WaitForRecord(), url + "\n");
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
}

TEST_F(XdgOpenTest, LeavesNoChildToReap) {
  ASSERT_TRUE(plat::OpenUrlWithXdgOpen("https://example.org"));
  ASSERT_TRUE(WaitForRecord());
  errno = 0;
  // With -1 and ECHILD the process has no children at all; a child still running would give 0, and
  // an unreaped one its pid.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(XdgOpenTest, FailsWhenTheOpenerIsMissingOrTheUrlIsRefused) {
  const std::string empty = dir + "/empty";
  fs::create_directories(empty);
  env.Set("PATH", empty.c_str());
  eng::LogCapture log;
  EXPECT_FALSE(plat::OpenUrlWithXdgOpen("https://example.org"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "xdg-open"));

  // The script can be found again, so the two refusals below come from the URL and not from a
  // failed lookup.
  env.Set("PATH", dir.c_str());
  EXPECT_FALSE(plat::OpenUrlWithXdgOpen("-h"));
  EXPECT_FALSE(plat::OpenUrlWithXdgOpen("file:///etc/passwd"));
  EXPECT_FALSE(eng::FileExists(record));
}

}  // namespace
