// Covers tools/content/pack.cpp, tools/content/version_file.cpp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/zip/zip_asset_archive.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder with the four files of an entry called My_Clip, each holding its
// own name as content, and runs the tool on it as a separate process.
class AuthorToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"My_Clip.mp4", "My_Clip_low.mp4", "My_Clip_bookmarks.txt", "My_Clip_poi.txt"})
      std::ofstream(dir / name) << name;
  }

  testsupport::ProcessResult Tool(std::vector<std::string> args) {
    args.insert(args.begin(), tooltest::ToolPath());
    return testsupport::RunProcess(args);
  }
  std::string VersionFile() const { return testsupport::ReadFile((dir / "version.txt").string()); }
  // Changed just after version.txt was last written.
  void Touch(const std::string& name) {
    // Dated from version.txt rather than from the clock, so the file is newer by a known step
    // however fast the test runs. version.txt must exist by then, or last_write_time throws.
    fs::last_write_time(dir / name, fs::last_write_time(dir / "version.txt") + std::chrono::milliseconds(1));
  }

  testsupport::TempDir tmp{"pack"};
  // Refers into tmp, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  const fs::path& dir = tmp.path();
};

TEST_F(AuthorToolsTest, PackZipsAnEntrysFourFiles) {
  for (const char* name : {"Scene_en.mp4", "Scene_en_low.mp4", "Scene_en_bookmarks.txt", "Scene_en_poi.txt"})
    std::ofstream(dir / name) << name;
  auto r = Tool({"pack", dir.string(), "Scene_en"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string error;
  auto archive = plat::ZipAssetArchive::Open((dir / "android/Scene_en.zip").string(), &error);
  ASSERT_TRUE(archive) << error;
  // Comparing vectors checks the order of the entries in the archive as well as their names.
  EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"Scene_en.mp4", "Scene_en_low.mp4",
                                                             "Scene_en_bookmarks.txt", "Scene_en_poi.txt"}));
}

TEST_F(AuthorToolsTest, PackStoresTheLowCopyUnderTheNameTheApplicationAsksFor) {
  // The application drops every trailing '.', 'm', 'p' and '4' of the video's
  // name before adding "_low.mp4": for "My_Clip.mp4" it asks for "My_Cli_low.mp4".
  auto r = Tool({"pack", dir.string(), "My_Clip"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Dropping from the end takes 4, p, m, the dot and then the p of Clip, and stops at the i.
  // Scene_en in the test above ends in n, so its stem stays whole.
  EXPECT_NE(r.out.find("My_Cli_low.mp4"), std::string::npos) << r.out;
  std::string error;
  auto archive = plat::ZipAssetArchive::Open((dir / "android/My_Clip.zip").string(), &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_TRUE(archive->Contains("My_Cli_low.mp4"));
  EXPECT_FALSE(archive->Contains("My_Clip_low.mp4"));
}

TEST_F(AuthorToolsTest, PackNamesWhatIsMissingAndWritesNothing) {
  fs::remove(dir / "My_Clip_low.mp4");
  auto r = Tool({"pack", dir.string(), "My_Clip", "--out", (dir / "out.zip").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("My_Clip_low.mp4"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out.zip"));
}

TEST_F(AuthorToolsTest, VersionFollowsTheFolder) {
  // Packing comes first so that the archive exists when the versions are written; its line carries
  // the bare name My_Clip.zip, without the android folder.
  ASSERT_EQ(Tool({"pack", dir.string(), "My_Clip"}).status, 0);
  ASSERT_EQ(Tool({"version", dir.string()}).status, 0);
  EXPECT_EQ(VersionFile(),
            "My_Clip.mp4,1\nMy_Clip.zip,1\nMy_Clip_bookmarks.txt,1\nMy_Clip_low.mp4,1\nMy_Clip_poi.txt,1\n");

  // A changed file goes up, a named one too, a new one starts at 1, a removed one goes.
  Touch("My_Clip_poi.txt");
  fs::remove(dir / "My_Clip_low.mp4");
  std::ofstream(dir / "Extra.mp4") << "x";
  ASSERT_EQ(Tool({"version", dir.string(), "--bump", "My_Clip.zip"}).status, 0);
  // Lines already there keep their places and the new one goes to the end, although Extra.mp4
  // would sort first. The poi file rises by its date, the archive by --bump alone.
  EXPECT_EQ(VersionFile(), "My_Clip.mp4,1\nMy_Clip.zip,2\nMy_Clip_bookmarks.txt,1\nMy_Clip_poi.txt,2\nExtra.mp4,1\n");

  // Nothing changed: nothing moves.
  ASSERT_EQ(Tool({"version", dir.string()}).status, 0);
  // The run before rewrote version.txt, so the touched file is no longer newer than it, and a
  // --bump counts for its own run only.
  EXPECT_EQ(VersionFile(), "My_Clip.mp4,1\nMy_Clip.zip,2\nMy_Clip_bookmarks.txt,1\nMy_Clip_poi.txt,2\nExtra.mp4,1\n");

  auto r = Tool({"version", dir.string(), "--bump", "Nothing.mp4"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Nothing.mp4"), std::string::npos);
}

// The tool writes nothing the application would refuse: a version past 32
// bits stops every check there, so it is an error here, and the file stays.
TEST_F(AuthorToolsTest, VersionRefusesWhatTheApplicationCannotRead) {
  struct Case {
    const char* stored;
    const char* said;
  };
  // 2147483647 is the largest signed 32-bit number: it can be read but not raised. One more cannot
  // be read, nor can the largest signed 64-bit number, which a wider parser would let through. The
  // last case fails on a line that the bump does not concern.
  const Case cases[] = {
      {"My_Clip.mp4,2147483647\n", "My_Clip.mp4 is at version 2147483647, the highest the application reads"},
      {"My_Clip.mp4,2147483648\n", "\"2147483648\" is not a version number"},
      {"My_Clip.mp4,9223372036854775807\n", "\"9223372036854775807\" is not a version number"},
      {"My_Clip.mp4,1\nMy_Clip_poi.txt,two\n", "line 2: \"two\" is not a version number"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "version.txt") << c.stored;
    auto r = Tool({"version", dir.string(), "--bump", "My_Clip.mp4"});
    EXPECT_EQ(r.status, 1) << c.stored;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(VersionFile(), c.stored);
  }
  // The other side of the limit: one below it can still be raised, and the highest version itself
  // may be written.
  std::ofstream(dir / "version.txt") << "My_Clip.mp4,2147483646\n";
  ASSERT_EQ(Tool({"version", dir.string(), "--bump", "My_Clip.mp4"}).status, 0);
  EXPECT_NE(VersionFile().find("My_Clip.mp4,2147483647\n"), std::string::npos) << VersionFile();
}

}  // namespace
