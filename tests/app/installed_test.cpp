// Covers src/app/data_folders.cpp.
// The installed application: `cmake --install` into a fresh prefix, then the
// installed program run from another folder, with nothing of the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data_folders.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::RunProcess;
using testsupport::TempDir;

// Installs the build tree once into a temporary prefix and checks what a user would get: the files
// in place, both programs starting, valid desktop files and a Debian package with its
// dependencies. The InstalledTest cases share that one prefix, so they must leave it unchanged; a
// case that needs a damaged installation works on a copy. Programs run as separate processes with
// a time limit, from folders outside the source tree. The last test calls FindDataFolders directly
// to pin down the order in which data folders are chosen.
testsupport::ProcessOptions Within(double seconds) {
  testsupport::ProcessOptions o;
  o.timeoutSeconds = seconds;
  return o;
}

// The expected texts are the English ones, so the run that has to pass also sets the system
// language to English.
constexpr const char* kMenuScript =
    "load _1_Menu SmartPhone\n"
    "until text Canvas_MO/Page_SceneSelector/title \"Choose a scenario\" 2\n"
    "expect text Canvas_MO/C_BottomBar/Settings/caption \"Settings\"\n";

class InstalledTest : public testing::Test {
 protected:
  // Runs once for the whole suite, since an install for each test would only repeat the same work.
  // A failed install is reported with the command's output.
  static void SetUpTestSuite() {
    prefix_ = std::make_unique<TempDir>("install");
    const ProcessResult r = RunProcess({AED360_CMAKE, "--install", AED360_BUILD_TREE, "--prefix", prefix_->str()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }
  // Destroys the folder object when the suite ends instead of leaving it to static destruction at
  // program exit.
  static void TearDownTestSuite() { prefix_.reset(); }

  static std::string Installed(const std::string& name) { return prefix_->At(name); }

  // The installed program in `folder` (its current folder), on the menu script.
  static ProcessResult RunMenu(const TempDir& folder) {
    folder.Put("menu.script", kMenuScript);
    // "env -C" changes the folder before the program starts, so the relative script and data paths
    // resolve inside `folder`. The server address is on the local machine, so the run needs no
    // outside host.
    return RunProcess({"env", "-C", folder.str(), Installed("bin/aed360"), "--headless", "--script", "menu.script",
                       "--data-dir", "data", "--system-language", "en", "--server", "http://127.0.0.1:9/"},
                      Within(60));
  }

  static std::unique_ptr<TempDir> prefix_;
};
std::unique_ptr<TempDir> InstalledTest::prefix_;

TEST_F(InstalledTest, PutsProgramsDataAndDesktopFilesInTheirFolders) {
  for (const char* name :
       {"bin/aed360", "bin/aed360-content", "share/aed360/aed360.json", "share/aed360/Languages/en.txt",
        "share/aed360/Languages/it.txt", "share/aed360/Sounds", "share/aed360/Images",
        "share/applications/org.aed360.aed360.desktop", "share/icons/hicolor/scalable/apps/org.aed360.aed360.svg",
        "share/metainfo/org.aed360.aed360.metainfo.xml"})
    EXPECT_TRUE(fs::exists(Installed(name))) << name;
}

TEST_F(InstalledTest, RunsFromAnotherFolderOnItsInstalledData) {
  TempDir elsewhere("installed-run");
  const ProcessResult r = RunMenu(elsewhere);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The relative data path must have been taken from the current folder, not from the place of the
  // program.
  EXPECT_TRUE(fs::is_directory(elsewhere.At("data")));
}

TEST_F(InstalledTest, ContentToolRuns) {
  const ProcessResult r = RunProcess({Installed("bin/aed360-content"), "--help"}, Within(30));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("serve DIR"), std::string::npos) << r.out;
}

// Without its installed configuration the program says where it looked; it
// never falls back to the source tree it was built from.
TEST_F(InstalledTest, MissingInstalledConfigurationIsReportedWhereItBelongs) {
  // The configuration is removed from a copy because the other tests still need the shared prefix
  // whole.
  TempDir copy("install-broken");
  fs::copy(prefix_->path(), copy.path(), fs::copy_options::recursive);
  fs::remove(copy.At("share/aed360/aed360.json"));
  TempDir elsewhere("installed-run");
  elsewhere.Put("menu.script", kMenuScript);
  const ProcessResult r = RunProcess({"env", "-C", elsewhere.str(), copy.At("bin/aed360"), "--headless", "--script",
                                      "menu.script", "--data-dir", "data"},
                                     Within(60));
  EXPECT_NE(r.status, 0);
  // The expected path is made canonical because the temporary folder may be reached through a
  // symbolic link, while the program reports the resolved path.
  EXPECT_NE(r.err.find((fs::canonical(copy.path()) / "share/aed360/aed360.json").string()), std::string::npos) << r.err;
}

// The checkers come with the project's install-deps; a machine without them
// skips these checks rather than failing on a missing program.
TEST_F(InstalledTest, DesktopEntryAndMetadataValidate) {
  const std::vector<std::vector<std::string>> checks = {
      {"desktop-file-validate", Installed("share/applications/org.aed360.aed360.desktop")},
      {"appstreamcli", "validate", "--no-net", Installed("share/metainfo/org.aed360.aed360.metainfo.xml")},
  };
  for (const std::vector<std::string>& argv : checks) {
    const ProcessResult r = RunProcess(argv, Within(60));
    // A status of -1 without a timeout is taken to mean that the checker could not be started; any
    // other non-zero status is a real validation failure.
    if (r.status == -1 && !r.timedOut) GTEST_SKIP() << argv[0] << " is not installed (scripts/install-deps)";
    EXPECT_EQ(r.status, 0) << argv[0] << ":\n" << r.out << r.err;
  }
}

// The Debian package holds the installed files and depends on the libraries
// the programs link, as dpkg-shlibdeps finds them.
TEST_F(InstalledTest, DebianPackageDependsOnTheLinkedLibraries) {
  TempDir out("package");
  // "-B" sends the package to the temporary folder, so nothing is added to the build tree.
  const ProcessResult made = RunProcess(
      {AED360_CPACK, "--config", std::string(AED360_BUILD_TREE) + "/CPackConfig.cmake", "-G", "DEB", "-B", out.str()},
      Within(300));
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  std::string deb;
  // The package is found by its extension, so the test does not depend on how the file is named.
  for (const fs::directory_entry& e : fs::directory_iterator(out.path()))
    if (e.path().extension() == ".deb") deb = e.path().string();
  ASSERT_FALSE(deb.empty()) << made.out;

  const ProcessResult depends = RunProcess({"dpkg-deb", "--field", deb, "Depends"}, Within(30));
  ASSERT_EQ(depends.status, 0) << depends.err;
  // Names are matched as substrings, so "libsdl2-ttf" also accepts a longer package name or a
  // version condition after it. The font package is no linked library but must be listed as well.
  for (const char* library : {"libc6", "libsdl2-2.0-0", "libsdl2-ttf", "libsdl2-mixer", "libsdl2-image", "libmpv",
                              "libcurl", "libzip", "libepoxy", "fonts-dejavu-core"})
    EXPECT_NE(depends.out.find(library), std::string::npos) << library << " in " << depends.out;

  const ProcessResult files = RunProcess({"dpkg-deb", "--contents", deb}, Within(30));
  // The line break ends each name: without it "./usr/bin/aed360" would also match the line of
  // "./usr/bin/aed360-content".
  for (const char* name : {"./usr/bin/aed360\n", "./usr/bin/aed360-content\n", "./usr/share/aed360/aed360.json\n",
                           "./usr/share/applications/org.aed360.aed360.desktop\n"})
    EXPECT_NE(files.out.find(name), std::string::npos) << name;
}

// Where the data is looked for, from the program's own folder.
TEST(DataFoldersTest, InstalledBesideTheProgramElseBuildTreeElseTheInstalledPlaces) {
  TempDir prefix("data-folders");
  prefix.Put("share/aed360/aed360.json", "{}");
  // The bin folder is never created; the configuration file in the neighbouring share folder is
  // enough for this place to be chosen.
  const aed::DataFolders installed = aed::FindDataFolders(prefix.At("bin"));
  EXPECT_EQ(fs::path(installed.configFile), prefix.path() / "share/aed360/aed360.json");
  EXPECT_EQ(fs::path(installed.assets), prefix.path() / "share/aed360");

  // A program folder inside the build tree has no share folder beside it, so the assets and
  // configuration of the source tree are used.
  const aed::DataFolders built = aed::FindDataFolders(std::string(AED360_BUILD_TREE) + "/tools");
  EXPECT_EQ(built.assets, AED360_ASSETS_DIR);
  EXPECT_EQ(fs::path(built.configFile), fs::path(AED360_CONFIG_DIR) / "aed360.json");

  TempDir bare("data-folders-bare");
  // With no data to be found, the result still names the place beside the program, which gives an
  // error message a useful path to show.
  const aed::DataFolders missing = aed::FindDataFolders(bare.At("bin"));
  EXPECT_EQ(fs::path(missing.configFile), bare.path() / "share/aed360/aed360.json");

  // Even an unknown program folder must give a full path, one that does not change its meaning
  // with the current folder.
  EXPECT_TRUE(fs::path(aed::FindDataFolders("").configFile).is_absolute());
}

}  // namespace
