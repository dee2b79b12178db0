#pragma once
#include <string>

namespace aed {

// Where training records go and how they name the trainee and the training
// ("records" in the configuration). Every key is optional.
struct RecordsConfig {
  // Activities are named under it: <activityBase>/<scenario>/<AED model>/<language>.
  std::string activityBase = "http://aed360.example/activities";
  // The home page of the trainee's account (the identifier is made per installation).
  std::string homePage = "http://aed360.example";
  // "mailto:ADDRESS": the trainee is this mailbox instead of the account.
  std::string learnerMbox;
  // Percent of right answers (rounded down) from which a run is passed and
  // rated good on the end page.
  int passThreshold = 90;
  // The learning record store (".../xapi"); empty keeps the records on this machine only.
  std::string endpoint;
  // HTTP Basic credentials of the store; the environment variables
  // AED360_LRS_USERNAME and AED360_LRS_PASSWORD replace them when set.
  std::string username;
  std::string password;
  // A file holding {"username": ..., "password": ...}, readable by its owner
  // only: the preferred place for them (the environment stays readable to
  // the same user for the whole run). AED360_LRS_CREDENTIALS_FILE names it
  // over this; what it holds replaces username and password.
  std::string credentialsFile;
  // Set when the credentials file cannot be used: why, naming the file,
  // never its content. The records then stay on this machine (no endpoint).
  std::string credentialsError;
};

// Empty when the text is an absolute http(s) address usable as the store's or
// an activity's base, else the reason. Refused: a user name or password in it
// (they would be logged with the address), a query or a fragment (paths are
// appended to it, and a key in a query would be logged too).
std::string CheckRecordsUrl(const std::string& url);

// The value without its trailing "/"s.
std::string WithoutTrailingSlash(std::string url);

// The credentials of the credentials file, then of the environment where
// set, over the configured ones (see credentialsFile and credentialsError).
// The variables are removed once read, so no program the application starts
// (the browser of a link) inherits the password. Call it before any thread starts.
RecordsConfig TakeEnvironmentCredentials(RecordsConfig config);

// A warning when credentials would cross the network readable (http to a host
// other than this machine); empty otherwise.
std::string CredentialsInTheClearWarning(const RecordsConfig& config);

}  // namespace aed
