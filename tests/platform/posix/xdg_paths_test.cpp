// Covers src/platform/posix/xdg_paths.cpp.
#include "platform/posix/xdg_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace {

using testsupport::ScopedEnv;

TEST(PathsTest, DataDirHoldsEverythingPrivate) {
  eng::Paths p = plat::ResolvePaths(std::string("/srv/d"), "/opt/assets");
  EXPECT_EQ(p.persistentDataPath, "/srv/d");
  // With a data directory given, the preferences sit inside it instead of in a separate
  // configuration folder.
  EXPECT_EQ(p.prefsFile, "/srv/d/prefs.json");
  EXPECT_EQ(p.readOnlyDataPath, "/opt/assets");
}

TEST(PathsTest, WithoutDataDirFollowsXdgFolders) {
  ScopedEnv env;
  env.Set("HOME", "/home/u");
  env.Set("XDG_DATA_HOME", "/xd");
  env.Set("XDG_CONFIG_HOME", "/xc");
  // Both XDG variables are set, so HOME must not show in the results: data and preferences go to
  // separate trees, and the assets path comes back as given.
  eng::Paths p = plat::ResolvePaths(std::nullopt, "assets");
  EXPECT_EQ(p.persistentDataPath, "/xd/aed360");
  EXPECT_EQ(p.prefsFile, "/xc/aed360/prefs.json");
  EXPECT_EQ(p.readOnlyDataPath, "assets");
}

TEST(PathsTest, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
  // The cast gives the list a single element type; a bare nullptr beside string literals would not
  // compile.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv env;
    env.Set("HOME", "/home/u");
    env.Set("XDG_DATA_HOME", xdg);
    env.Set("XDG_CONFIG_HOME", xdg);
    // An empty data directory counts as none given, just like nullopt in the test above.
    eng::Paths p = plat::ResolvePaths(std::string(), "a");
    EXPECT_EQ(p.persistentDataPath, "/home/u/.local/share/aed360") << (xdg ? xdg : "unset");
    EXPECT_EQ(p.prefsFile, "/home/u/.config/aed360/prefs.json") << (xdg ? xdg : "unset");
  }
}

}  // namespace
