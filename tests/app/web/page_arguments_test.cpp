// Covers src/app/web/page_arguments.cpp.
#include "app/web/page_arguments.h"

#include <gtest/gtest.h>

namespace {

using aed::web::ParsePageArguments;

TEST(PageArguments, TheServerThePageNames) {
  EXPECT_EQ(ParsePageArguments({"--server", "http://127.0.0.1:8080/"}).serverUrl, "http://127.0.0.1:8080/");
  EXPECT_EQ(ParsePageArguments({"--server", "https://example.org/content/"}).serverUrl, "https://example.org/content/");
  const aed::web::PageArguments none = ParsePageArguments({});
  EXPECT_TRUE(none.serverUrl.empty());
  EXPECT_TRUE(none.error.empty());
  EXPECT_FALSE(none.stereoView);
  const aed::web::PageArguments stereo = ParsePageArguments({"--stereo-view", "--server", "http://127.0.0.1:8080/"});
  EXPECT_TRUE(stereo.stereoView);
  EXPECT_EQ(stereo.serverUrl, "http://127.0.0.1:8080/");
  EXPECT_TRUE(stereo.error.empty());
}

TEST(PageArguments, AServerThatCannotBeTheBaseIsRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--server", "http://127.0.0.1:8080"}, "must end with"},
      {{"--server", "file:///etc/"}, "must start with http"},
      {{"--server", "javascript:alert(1)//"}, "must start with http"},
      {{"--server", "http://user:secret@host/"}, "user name or password"},
      {{"--server", ""}, "must start with http"},
      {{"--server"}, "needs a URL"},
      {{"--data-dir", "/x"}, "unknown page argument --data-dir"},
  };
  for (const Case& c : cases) {
    const aed::web::PageArguments parsed = ParsePageArguments(c.args);
    SCOPED_TRACE(c.says);
    EXPECT_TRUE(parsed.serverUrl.empty());
    EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
  }
}

}  // namespace
