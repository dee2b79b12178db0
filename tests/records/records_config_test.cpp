/*
 * Checks two rules for the record store's credentials: where they are taken from, and when sending
 * them deserves a warning. TakeEnvironmentCredentials puts the environment's values over the
 * configured ones and removes them from the environment. CredentialsInTheClearWarning returns a
 * message, or an empty string when there is nothing to warn of.
 */
#include "records/records_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scoped_env.h"

namespace {

TEST(RecordsConfigTest, TheEnvironmentsCredentialsWinAndAreGoneOnceTaken) {
  testsupport::ScopedEnv env;
  env.Set("AED360_LRS_USERNAME", "trainer");
  env.Set("AED360_LRS_PASSWORD", "s3cret");
  aed::RecordsConfig configured;
  configured.username = "config-user";
  configured.password = "config-password";
  const aed::RecordsConfig taken = aed::TakeEnvironmentCredentials(configured);
  EXPECT_EQ(taken.username, "trainer");
  EXPECT_EQ(taken.password, "s3cret");
  // A program started later (the browser of a link) must not inherit them.
  EXPECT_EQ(std::getenv("AED360_LRS_USERNAME"), nullptr);
  EXPECT_EQ(std::getenv("AED360_LRS_PASSWORD"), nullptr);
  // The variables are gone by now, so the same call falls back to the configured pair. The result
  // of the first call therefore has to be kept.
  const aed::RecordsConfig again = aed::TakeEnvironmentCredentials(configured);
  EXPECT_EQ(again.username, "config-user");
  EXPECT_EQ(again.password, "config-password");
}

TEST(RecordsConfigTest, CredentialsOverHttpToAnotherMachineAreWarnedOf) {
  struct Case {
    const char* endpoint;
    const char* username;
    bool warned;
  };
  // A warning needs plain http, a user name and a host other than this machine. A private network
  // address is still another machine, while the loopback addresses and localhost are not, with or
  // without a port.
  const Case cases[] = {
      {"http://lrs.example.org/xapi", "u", true},
      {"http://10.0.0.5:8080/xapi", "u", true},
      {"https://lrs.example.org/xapi", "u", false},
      {"http://127.0.0.1:8080/xapi", "u", false},
      {"http://localhost/xapi", "u", false},
      {"http://[::1]:9000/xapi", "u", false},
      {"http://lrs.example.org/xapi", "", false},  // nothing to read
      {"", "u", false},
  };
  for (const Case& c : cases) {
    aed::RecordsConfig config;
    config.endpoint = c.endpoint;
    config.username = c.username;
    const std::string warning = aed::CredentialsInTheClearWarning(config);
    EXPECT_EQ(!warning.empty(), c.warned) << c.endpoint << " " << warning;
  }
  aed::RecordsConfig config;
  // The port and path are given so that the message can be seen to name the host alone.
  config.endpoint = "http://lrs.example.org:8080/xapi";
  config.username = "u";
  EXPECT_EQ(aed::CredentialsInTheClearWarning(config),
            "Training records: the store's credentials go unencrypted over http to lrs.example.org; "
            "an https address keeps them private");
}

}  // namespace
