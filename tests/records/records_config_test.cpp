// Covers src/records/records_config.cpp.
#include "records/records_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Checks where the records configuration gets its credentials and when it warns about sending
// them. The tests fill an aed::RecordsConfig by hand, pass it to one function and judge the
// returned value. TakeEnvironmentCredentials also changes the process environment, so a ScopedEnv
// comes before any call to it, and calling it twice with the same input gives different results:
// the first call takes the variables, the second falls back to the configured values.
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
  const aed::RecordsConfig again = aed::TakeEnvironmentCredentials(configured);
  EXPECT_EQ(again.username, "config-user");
  EXPECT_EQ(again.password, "config-password");
}

// The credentials file is used only when no one but its owner may read or
// change it; what is wrong is said naming the file, never its content, and
// the records then stay here (no endpoint).
TEST(RecordsConfigTest, ACredentialsFileIsReadOnlyWhenItIsTheOwnersAlone) {
  // The cases must depend on the file alone, so none of the three variables may bring in a value
  // from the shell that runs the test.
  testsupport::ScopedEnv env;
  env.Set("AED360_LRS_CREDENTIALS_FILE", nullptr);
  env.Set("AED360_LRS_USERNAME", nullptr);
  env.Set("AED360_LRS_PASSWORD", nullptr);
  testsupport::TempDir dir("credentials");
  struct Case {
    const char* name;
    std::string text;
    mode_t mode;
    const char* error;  // empty: read
  };
  // The secret starts with "s3cret", the text the leak check below looks for in the error message.
  const std::string good = R"({"username": "trainer", "password": "s3cret-from-file"})";
  const Case cases[] = {
      {"owner only", good, 0600, ""},
      {"read-only for the owner", good, 0400, ""},
      {"readable by all", good, 0644,
       "may be read or changed by other users (permissions 0644); make it the owner's "
       "only: chmod 600 "},
      {"readable by the group", good, 0640, "permissions 0640"},
      {"writable by others", good, 0602, "permissions 0602"},
      {"not JSON", "trainer:s3cret-from-file", 0600, "must be a JSON object with the texts \"username\" and"},
      {"no password", R"({"username": "trainer"})", 0600, "must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is named after its case, so cases do not overwrite each other, and "owner
    // only.json" is still there for the last check of this test.
    const std::string path = dir.Put(std::string(c.name) + ".json", c.text);
    // chmod sets the exact bits whatever the umask; without them the case would prove nothing,
    // hence the ASSERT.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    aed::RecordsConfig configured;
    configured.endpoint = "https://lrs.example.org/xapi";
    // These differ from the file's values, so a result shows which source won, and a refused file
    // must not fall back to them.
    configured.username = "config-user";
    configured.password = "config-password";
    configured.credentialsFile = path;
    const aed::RecordsConfig taken = aed::TakeEnvironmentCredentials(configured);
    // An empty error text marks the cases where the file is read.
    if (!*c.error) {
      EXPECT_EQ(taken.credentialsError, "");
      EXPECT_EQ(taken.username, "trainer");
      EXPECT_EQ(taken.password, "s3cret-from-file");
      EXPECT_EQ(taken.endpoint, configured.endpoint);
      continue;
    }
    EXPECT_NE(taken.credentialsError.find(c.error), std::string::npos) << taken.credentialsError;
    EXPECT_NE(taken.credentialsError.find(path), std::string::npos) << taken.credentialsError;
    EXPECT_EQ(taken.credentialsError.find("s3cret"), std::string::npos) << taken.credentialsError;
    EXPECT_EQ(taken.endpoint, "");
    EXPECT_EQ(taken.password, "");
  }

  // Named by the environment over the configuration; a missing file is refused.
  aed::RecordsConfig configured;
  configured.endpoint = "https://lrs.example.org/xapi";
  // This file is readable and would succeed, so the error about missing.json shows that the
  // variable took precedence.
  configured.credentialsFile = dir.At("owner only.json");
  env.Set("AED360_LRS_CREDENTIALS_FILE", dir.At("missing.json").c_str());
  const aed::RecordsConfig taken = aed::TakeEnvironmentCredentials(configured);
  EXPECT_NE(taken.credentialsError.find("missing.json cannot be opened"), std::string::npos) << taken.credentialsError;
  EXPECT_EQ(taken.endpoint, "");
}

TEST(RecordsConfigTest, CredentialsOverHttpToAnotherMachineAreWarnedOf) {
  struct Case {
    const char* endpoint;
    const char* username;
    bool warned;
  };
  // A warning needs all three: plain http, a host that is not loopback, and a user name.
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
  // The address has a port, but the expected message names the host only.
  config.endpoint = "http://lrs.example.org:8080/xapi";
  config.username = "u";
  EXPECT_EQ(aed::CredentialsInTheClearWarning(config),
            "Training records: the store's credentials go unencrypted over http to lrs.example.org; "
            "an https address keeps them private");
}

}  // namespace
