#include "app/options.h"

#include <gtest/gtest.h>

namespace aed {
namespace {

OptionsResult Parse(std::vector<std::string> args) { return ParseOptions(args); }

TEST(OptionsTest, DefaultsOpenTheWindow) {
  OptionsResult r = Parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  EXPECT_DOUBLE_EQ(r.options.frameDt, 1.0 / 60.0);
  EXPECT_FALSE(r.options.gyro);
  EXPECT_FALSE(r.options.network);
  EXPECT_FALSE(r.options.dataDir);
  EXPECT_EQ(Parse({"--window"}).error, "");
}

TEST(OptionsTest, EveryHeadlessOption) {
  OptionsResult r = Parse({"--headless", "--script", "s.txt", "--data-dir", "/tmp/d", "--config", "c.json",
                           "--server", "http://h:1/", "--log", "l.txt", "--frame-dt", "0.02",
                           "--system-language", "it", "--gyro", "yes", "--free-mb", "120",
                           "--network", "off", "--debug", "on", "--bundle=on"});
  ASSERT_EQ(r.error, "");
  const Options& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.configFile, "c.json");
  EXPECT_EQ(o.serverUrl, "http://h:1/");
  EXPECT_EQ(o.logFile, "l.txt");
  EXPECT_DOUBLE_EQ(o.frameDt, 0.02);
  EXPECT_EQ(o.systemLanguage, "it");
  EXPECT_EQ(o.gyro, true);
  EXPECT_EQ(o.freeMb, 120);
  EXPECT_EQ(o.network, false);
  EXPECT_EQ(o.debug, true);
  EXPECT_EQ(o.bundle, true);
}

TEST(OptionsTest, HelpWinsOverEverythingElse) {
  OptionsResult r = Parse({"--headless", "--help"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.help);
}

TEST(OptionsTest, HelpListsEveryOption) {
  const std::string usage = UsageText();
  for (const char* o : {"--help", "--window", "--headless", "--script", "--data-dir", "--config",
                        "--server", "--log", "--frame-dt", "--system-language", "--gyro",
                        "--free-mb", "--network", "--debug", "--bundle"})
    EXPECT_NE(usage.find(o), std::string::npos) << o;
}

struct BadLine {
  std::vector<std::string> args;
  const char* problem;
};

class BadOptionsTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadOptionsTest, IsAClearError) {
  OptionsResult r = Parse(GetParam().args);
  EXPECT_NE(r.error.find(GetParam().problem), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionsTest,
    testing::Values(
        BadLine{{"--frobnicate"}, "unknown option \"--frobnicate\""},
        BadLine{{"--headless", "--script"}, "--script needs a value"},
        BadLine{{"stray"}, "unexpected argument \"stray\""},
        BadLine{{"--headless"}, "--headless needs --script FILE"},
        BadLine{{"--script", "s"}, "--script runs only with --headless"},
        BadLine{{"--headless", "--window", "--script", "s"}, "exclude each other"},
        BadLine{{"--gyro", "maybe"}, "--gyro takes yes or no"},
        BadLine{{"--network", "yes"}, "--network takes on or off"},
        BadLine{{"--free-mb", "-5"}, "--free-mb takes a whole number"},
        BadLine{{"--free-mb", "12MB"}, "--free-mb takes a whole number"},
        BadLine{{"--frame-dt", "0"}, "--frame-dt takes seconds above 0"},
        BadLine{{"--frame-dt", "nan"}, "--frame-dt takes seconds above 0"},
        BadLine{{"--system-language", "Italian"}, "two-letter language code"},
        BadLine{{"--server", "http://h:1"}, "must end with \"/\""},
        BadLine{{"--data-dir="}, "--data-dir needs a value"}));

}  // namespace
}  // namespace aed
