// Covers src/app/data_folders.cpp, src/engine/instance_lock.cpp, src/app/application.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/window_harness.h"

namespace {

namespace fs = std::filesystem;

// Every file of the folder with its contents.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = testsupport::ReadFile(e.path().string());
  return files;
}

testsupport::ProcessOptions Quick() {
  testsupport::ProcessOptions o;
  o.timeoutSeconds = 30;
  return o;
}

class DataFolderLockTest : public ::testing::Test {
 protected:
  std::vector<std::string> Run(const std::string& script) {
    return {render_test::ApplicationPath(),
            "--headless",
            "--script",
            tmp.Put(script + ".script", scripts.at(script)),
            "--data-dir",
            data.string(),
            "--real-time"};
  }
  // Until the first instance has written its process id into the lock.
  bool Claimed(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      if (testsupport::ReadFile((data / "aed360.lock").string()) == std::to_string(pid) + "\n") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // What the first instance writes as it starts, once it has stopped changing:
  // the second's run is compared against that, not against a folder still filling.
  std::map<std::string, std::string> Settled() {
    std::map<std::string, std::string> seen = Contents(data);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::map<std::string, std::string> now = Contents(data);
      if (now == seen && now.count("prefs.json") && now.count("records/records.lock")) break;
      seen = std::move(now);
    }
    return seen;
  }
  static int WaitFor(testsupport::BackgroundProcess& p) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (p.Running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return p.Stop();
  }

  testsupport::TempDir tmp{"lock"};
  const fs::path data = tmp.path() / "data";
  const std::map<std::string, std::string> scripts = {
      {"long", "load _1_Menu SmartPhone\nrun 6\nexpect scene _1_Menu\n"},
      {"short", "load _1_Menu SmartPhone\nrun 0.2\n"}};
};

// One instance owns a data folder for its run: a second one on it says so,
// exits 3 and changes nothing there (no presence check deleting the first
// one's downloads, no learner id of its own); once the first has ended,
// however it ended, the folder is free again.
TEST_F(DataFolderLockTest, ASecondInstanceOnTheSameFolderSaysSoAndLeavesIt) {
  testsupport::BackgroundProcess first(Run("long"));
  ASSERT_TRUE(Claimed(first.Pid()));
  const std::map<std::string, std::string> before = Settled();

  testsupport::ProcessResult second = testsupport::RunProcess(Run("short"), Quick());
  EXPECT_EQ(second.status, 3) << second.err;
  EXPECT_NE(second.err.find("the data folder " + data.string() + " is in use by another aed360 (process " +
                            std::to_string(first.Pid()) + ")"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(Contents(data), before);
  EXPECT_EQ(WaitFor(first), 0);

  EXPECT_EQ(testsupport::RunProcess(Run("short"), Quick()).status, 0);
  testsupport::BackgroundProcess killed(Run("long"));
  ASSERT_TRUE(Claimed(killed.Pid()));
  killed.Kill();
  testsupport::ProcessResult after = testsupport::RunProcess(Run("short"), Quick());
  EXPECT_EQ(after.status, 0) << after.err;
}

// The export only reads, under the records' own lock: it runs beside an
// instance on the same folder.
TEST_F(DataFolderLockTest, TheExportRunsBesideARunningInstance) {
  testsupport::BackgroundProcess first(Run("long"));
  ASSERT_TRUE(Claimed(first.Pid()));
  const std::string out = (tmp.path() / "records.json").string();
  testsupport::ProcessResult exported = testsupport::RunProcess(
      {render_test::ApplicationPath(), "--export-records", out, "--data-dir", data.string()}, Quick());
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(testsupport::ReadFile(out).substr(0, 1), "[");
  EXPECT_EQ(WaitFor(first), 0);
}

}  // namespace
