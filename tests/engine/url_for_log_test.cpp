// Covers src/engine/url_for_log.cpp.
#include "engine/url_for_log.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlForLog, HidesTheUserInfoAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:pw@host/a.mp4", "http://***@host/a.mp4"},
      {"https://user@host:8360/", "https://***@host:8360/"},
      {"http://u:p@ss@host/x", "http://***@host/x"},  // the last "@" before the path ends the user info
      {"HTTP://u:p@host", "HTTP://***@host"},
      {"http://host/a@b.mp4", "http://host/a@b.mp4"},  // an "@" in the path is the path's
      {"http://host/?to=a@b", "http://host/?to=a@b"},
      {"http://host/", "http://host/"},
      {"mailto:trainer@example.org", "mailto:trainer@example.org"},
      {"", ""},
  };
  for (const auto& [url, shown] : cases) EXPECT_EQ(eng::UrlForLog(url), shown) << url;
}

}  // namespace
