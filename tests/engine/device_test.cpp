// Covers src/engine/device.h.
#include "engine/device.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "support/scoped_env.h"

namespace fs = std::filesystem;
using testsupport::ScopedEnv;

namespace {

TEST(HeadlessDeviceTest, DefaultsAreAPlainPhone) {
  ScopedEnv env;
  // These two come before LANG, so they are removed, or the locale of the machine running the test
  // would decide. All three are settled before the device is made.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", "it_IT.UTF-8");
  eng::HeadlessDevice d;
  EXPECT_EQ(d.SystemLanguage(), "it");
  EXPECT_FALSE(d.HasGyroscope());
  EXPECT_EQ(d.ScreenWidth(), 1080);
  EXPECT_EQ(d.ScreenHeight(), 1920);
  EXPECT_EQ(d.ScreenDpi(), 420.0f);
  EXPECT_EQ(d.Kind(), eng::DeviceKind::Phone);
  EXPECT_TRUE(d.NetworkReachable());
  // A language set on the device wins over the environment.
  d.systemLanguage = "de";
  EXPECT_EQ(d.SystemLanguage(), "de");
}

TEST(HeadlessDeviceTest, GyroscopeEnablesOnlyWhenPresent) {
  eng::HeadlessDevice d;
  // Set before the sensor is on, so the identity read below shows that the reading depends on the
  // sensor being enabled, not on the attitude being unset.
  d.attitude = {0.1f, 0.2f, 0.3f, 0.9f};
  d.SetGyroscopeEnabled(true);
  EXPECT_FALSE(d.GyroscopeEnabled());
  EXPECT_EQ(d.GyroscopeAttitude().w, 1.0f);  // identity while off

  d.hasGyroscope = true;
  EXPECT_FALSE(d.GyroscopeEnabled());  // the earlier request did not stick
  // Only a request made while the sensor is present turns it on.
  d.SetGyroscopeEnabled(true);
  EXPECT_TRUE(d.GyroscopeEnabled());
  EXPECT_EQ(d.GyroscopeAttitude().x, 0.1f);
  d.SetGyroscopeEnabled(false);
  EXPECT_FALSE(d.GyroscopeEnabled());
}

TEST(HeadlessDeviceTest, KeepsWhatTheSystemSets) {
  eng::HeadlessDevice d;
  d.SetNeverSleep(true);
  d.SetTargetFrameRate(30);
  d.SetBrightness(0.4f);
  EXPECT_TRUE(d.NeverSleep());
  EXPECT_EQ(d.TargetFrameRate(), 30);
  EXPECT_EQ(d.Brightness(), 0.4f);
  // Brightness is limited to 1 at the top; 3 is cut down, not refused.
  d.SetBrightness(3.0f);
  EXPECT_EQ(d.Brightness(), 1.0f);
}

TEST(HeadlessDeviceTest, FreeMegabytesUsesTheOverrideOrTheDisk) {
  eng::HeadlessDevice d;
  const std::string here = fs::temp_directory_path().string();
  EXPECT_GE(d.FreeMegabytes(here), 0);
  // The disk is read twice and other processes may write in between, hence the 64 MB of slack. A
  // reading that fails counts as -1.
  EXPECT_NEAR(static_cast<double>(d.FreeMegabytes(here)), static_cast<double>(eng::FreeMegabytes(here).value_or(-1)),
              64.0);
  d.freeMegabytes = 12;
  EXPECT_EQ(d.FreeMegabytes(here), 12);
}

TEST(HeadlessDeviceTest, OpenUrlRecordsWebLinksAndRefusesOthers) {
  eng::HeadlessDevice d;
  EXPECT_TRUE(d.OpenUrl("https://example.org/a?b=1"));
  eng::LogCapture log;
  EXPECT_FALSE(d.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "file:///etc/passwd"));
  d.openUrlSucceeds = false;
  EXPECT_FALSE(d.OpenUrl("mailto:someone@example.org"));
  // The list tells two failures apart: a link of a refused kind is never recorded, while an
  // accepted one is, even when opening it fails.
  EXPECT_EQ(d.openedUrls, (std::vector<std::string>{"https://example.org/a?b=1", "mailto:someone@example.org"}));
}

TEST(UrlTest, OnlyWebAndMailLinksAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://example.org", true},
      {"HTTP://example.org", true},
      {"mailto:a@b.c", true},
      {"", false},
      {"-h", false},
      {"--help https://x", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"https://x/\nfile:///", false},
      {"example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(LanguageTest, LocaleNamesGiveTheLanguageCode) {
  // The language is the part before the first "_", "." or "@", in lower case, and may have three
  // letters, as in "fil". "C", "POSIX", an empty name and a part that isn't all letters fall back
  // to "en".
  struct Case {
    const char* locale;
    const char* language;
  } cases[] = {
      {"it_IT.UTF-8", "it"}, {"en_US", "en"},   {"de_DE@euro", "de"}, {"FR_fr", "fr"},
      {"it", "it"},          {"fil_PH", "fil"}, {"C", "en"},          {"C.UTF-8", "en"},
      {"POSIX", "en"},       {"", "en"},        {"1x_YY", "en"},      {"../../x", "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(LanguageTest, EnvironmentOrderIsLcAllThenLcMessagesThenLang) {
  // Null means the variable is not set at all, which must give the same as an empty one: the next
  // in order is asked.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
  } cases[] = {
      {"it_IT.UTF-8", "de_DE", "fr_FR", "it"}, {"", "de_DE", "fr_FR", "de"},  // empty counts as unset
      {nullptr, nullptr, "fr_FR", "fr"},       {nullptr, nullptr, nullptr, "en"},
      {"C", "de_DE", "fr_FR", "en"},  // the first set one decides, even "C"
  };
  for (const Case& c : cases) {
    ScopedEnv env;
    // Each row sets or removes all three, so no value from the machine or from the row before can
    // decide the result.
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    // The message names the row that failed. Streaming a null char pointer is undefined, so an
    // unset variable is shown as "-".
    EXPECT_EQ(eng::LanguageFromEnvironment(), c.language)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
