/*
 * Checks the address training records go to and settles which credentials go with it. Credentials
 * come in layers: the configured ones, then the file's, then the environment's, each replacing the
 * one before. Problems are handed back as text, in a return value or in credentialsError, for the
 * caller to report. An unusable file also empties the endpoint, and an empty endpoint is what
 * makes RecordsSender switch itself off.
 */
#include "records/records_config.h"

#include <cstdlib>
#include <optional>

#include "engine/json.h"
#include "engine/private_file.h"

namespace aed {

std::string CheckRecordsUrl(const std::string& url) {
  std::string rest;
  if (url.rfind("http://", 0) == 0)
    rest = url.substr(7);
  else if (url.rfind("https://", 0) == 0)
    rest = url.substr(8);
  else
    return "must start with http:// or https://";
  // Ends at the first of / ? # or with the text: "host:8080/xapi" gives "host:8080". Only this
  // part is searched for an @, so one in the path is accepted.
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return "must name a host";
  if (authority.find('@') != std::string::npos)
    return "must not hold a user name or password (use \"username\" and \"password\")";
  if (url.find_first_of("?#") != std::string::npos) return "must not hold a query (?) or a fragment (#)";
  // Unsigned, so that the bytes of a non-ASCII character (0x80 and up) do not count as negative
  // and get refused as control characters.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return "must not contain spaces or control characters";
  return {};
}

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

namespace {

constexpr long long kMostCredentialsFileBytes = 64 * 1024;

// The file's user name and password into `config`; false, with
// credentialsError set, when the file cannot be used.
bool ReadCredentialsFile(RecordsConfig& config) {
  const std::string& path = config.credentialsFile;
  std::string why;
  const std::optional<std::string> text = eng::ReadPrivateFile(path, kMostCredentialsFileBytes, &why);
  if (!text) {
    config.credentialsError = "the credentials file " + why;
    return false;
  }
  const std::optional<eng::Json> json = eng::ParseJson(*text);
  const eng::Json* user = json && json->IsObject() ? json->Find("username") : nullptr;
  const eng::Json* password = json && json->IsObject() ? json->Find("password") : nullptr;
  if (!user || !user->IsString() || !password || !password->IsString()) {
    config.credentialsError =
        "the credentials file " + path + " must be a JSON object with the texts \"username\" and \"password\"";
    return false;
  }
  // Assigned only once both texts are known to be there, so a bad file never leaves a user name
  // from one source beside a password from another.
  config.username = user->AsString();
  config.password = password->AsString();
  return true;
}

}  // namespace

RecordsConfig TakeEnvironmentCredentials(RecordsConfig config) {
  if (const char* file = std::getenv("AED360_LRS_CREDENTIALS_FILE")) config.credentialsFile = file;
  // Must come before the two variables below are read, as they win over the file. They may still
  // fill in credentials after a failure here, but the endpoint stays empty.
  if (!config.credentialsFile.empty() && !ReadCredentialsFile(config)) {
    // Sent with no or the wrong credentials they would only be refused: they wait here.
    config.endpoint.clear();
    config.username.clear();
    config.password.clear();
  }
  // Copied into the config before unsetenv, after which the pointers from getenv must not be used.
  if (const char* user = std::getenv("AED360_LRS_USERNAME")) config.username = user;
  if (const char* password = std::getenv("AED360_LRS_PASSWORD")) config.password = password;
  ::unsetenv("AED360_LRS_USERNAME");
  ::unsetenv("AED360_LRS_PASSWORD");
  return config;
}

std::string CredentialsInTheClearWarning(const RecordsConfig& config) {
  if (config.username.empty() || config.endpoint.rfind("http://", 0) != 0) return {};
  std::string host = config.endpoint.substr(7);
  host = host.substr(0, host.find('/'));
  if (host.empty()) return {};
  // An IPv6 address has colons of its own, so it is cut after its bracket and not at the first
  // colon: "[::1]:8080" becomes "[::1]", "localhost:8080" becomes "localhost".
  if (host.front() == '[')
    host = host.substr(0, host.find(']') + 1);
  else
    host = host.substr(0, host.find(':'));
  if (host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0) return {};
  return "Training records: the store's credentials go unencrypted over http to " + host +
         "; an https address keeps them private";
}

}  // namespace aed
