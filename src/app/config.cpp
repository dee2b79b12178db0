/*
 * Turns JSON text into an AppConfig, or into one line saying what is wrong with it. ReadConfig
 * walks the top level and hands each nested block to a reader of its own; these share small typed
 * readers that leave the default alone when a key is missing. The first problem found throws
 * ConfigError from any depth, and ParseAppConfig catches it and puts the source's name in front.
 * The viewer profile is the exception: its error is stored in the result and the rest is still
 * read. LoadAppConfig adds the file access, and LoadViewerProfile goes through it to read the
 * profile again.
 */
#include "app/config.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sstream>

#include "app/data_folders.h"
#include "base/enums.h"
#include "content/store_names.h"
#include "content/video_data_to_select.h"
#include "engine/files.h"

namespace aed {
namespace {

using nlohmann::json;

// Thrown inside this file only; the public functions turn it into an error text.
struct ConfigError {
  // Holds the place inside the JSON and the problem, but not the file's name, which ParseAppConfig
  // adds.
  std::string message;
};

// Joins place and problem, as in "records: must be an object"; an empty `where` stands for the top
// level and adds no prefix. Since it does not return, the readers can use a value right after
// their check.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ConfigError{where.empty() ? what : where + ": " + what};
}

// Keeps a misspelt key from being dropped silently while its default stays in force. Names are
// compared exactly, so "FadeTime" is refused where "fadeTime" is known.
void RejectUnknownKeys(const json& object, const std::set<std::string>& known, const std::string& where) {
  for (const auto& item : object.items())
    if (!known.count(item.key())) Fail(where, "unknown key \"" + item.key() + "\"");
}

// A missing key is no error here: `out` keeps what the caller put there, normally the struct's
// default. A caller that needs the key must test for it itself, as ReadEntry does. A value of the
// wrong type throws before `out` is touched.
void ReadString(const json& object, const char* key, const std::string& where, std::string& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
  out = it->get<std::string>();
}

void ReadBool(const json& object, const char* key, const std::string& where, bool& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
  out = it->get<bool>();
}

// Accepts whole and fractional numbers from 0 to 3600, both ends included. Zero is valid, so users
// of these times must cope with it.
void ReadSeconds(const json& object, const char* key, const std::string& where, float& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  // The range is tested on the double, before the narrowing to float, so the cast gets a value
  // that float can hold.
  double v = it->get<double>();
  if (!std::isfinite(v) || v < 0 || v > 3600)
    Fail(where, std::string("\"") + key + "\" must be between 0 and 3600 seconds");
  out = static_cast<float>(v);
}

// Checks the type alone. The limits of the profile's numbers depend on eng::CheckViewerProfile,
// which ReadViewerProfile calls once all fields are in.
void ReadNumber(const json& object, const char* key, const std::string& where, float& out) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  out = static_cast<float>(it->get<double>());
}

eng::ViewerProfile ReadViewerProfile(const json& item) {
  const std::string where = "viewerProfile";
  if (!item.is_object()) Fail(where, "must be an object");
  eng::ViewerProfile p;
  // One table gives both the accepted keys and the places to store them, so a field added here is
  // known and read at once. The pointers lead into the local `p` and must not outlive this call.
  const std::pair<const char*, float*> fields[] = {{"fieldOfView", &p.fieldOfView},
                                                   {"lensSeparation", &p.lensSeparation},
                                                   {"screenToLens", &p.screenToLens},
                                                   {"k1", &p.k1},
                                                   {"k2", &p.k2},
                                                   {"interpupillaryDistance", &p.interpupillaryDistance}};
  std::set<std::string> known;
  for (const auto& [key, out] : fields) known.insert(key);
  RejectUnknownKeys(item, known, where);
  for (const auto& [key, out] : fields) ReadNumber(item, key, where, *out);
  // The check runs on the finished profile, defaults included: a file that gives k1 alone is
  // judged by that k1 together with the default values of the other fields.
  if (std::string why = eng::CheckViewerProfile(p); !why.empty()) Fail(where, why);
  return p;
}

// A headset badly described should not keep the application from starting:
// the default viewer stays, and the error says why.
void ReadViewerProfileOrDefault(const json& root, AppConfig& c) {
  auto it = root.find("viewerProfile");
  if (it == root.end()) return;
  try {
    // The assignment happens after the whole profile has been read and checked. With a good "k1"
    // and a bad "k2" the exception comes first, so c.viewerProfile keeps all its defaults and
    // never mixes the two.
    c.viewerProfile = ReadViewerProfile(*it);
  } catch (const ConfigError& e) {
    // Still without the file's name here; ParseAppConfig puts it in front. Other code tells a
    // malformed profile by this text being non-empty.
    c.viewerProfileError = e.message;
  }
}

// Reads a URL, checks it and stores it without its trailing slash, unlike serverUrl, which must
// keep one.
void ReadUrl(const json& object, const char* key, const std::string& where, std::string& out) {
  ReadString(object, key, where, out);
  // A key left out ends the work here, so the default already in `out` is neither checked nor
  // changed.
  if (!object.contains(key)) return;
  if (std::string why = CheckRecordsUrl(out); !why.empty()) Fail(where, std::string("\"") + key + "\" " + why);
  out = WithoutTrailingSlash(out);
}

RecordsConfig ReadRecords(const json& item) {
  const std::string where = "records";
  if (!item.is_object()) Fail(where, "must be an object");
  static const std::set<std::string> kKeys = {"activityBase", "homePage", "learnerMbox", "passThreshold",
                                              "endpoint",     "username", "password",    "credentialsFile"};
  RejectUnknownKeys(item, kKeys, where);
  RecordsConfig r;
  ReadUrl(item, "activityBase", where, r.activityBase);
  ReadUrl(item, "homePage", where, r.homePage);
  ReadString(item, "learnerMbox", where, r.learnerMbox);
  // An empty address is accepted and means none was given. Otherwise the text must start with
  // "mailto:" and hold an "@" somewhere; nothing more of the address is examined.
  if (!r.learnerMbox.empty() &&
      (r.learnerMbox.rfind("mailto:", 0) != 0 || r.learnerMbox.find('@') == std::string::npos))
    Fail(where, "\"learnerMbox\" must be \"mailto:\" and an e-mail address");
  if (auto it = item.find("passThreshold"); it != item.end()) {
    // A number written with a fraction, such as 80.0, is not an integer to the JSON library and is
    // refused, while 80 passes. The range is tested on the long long, so the cast to int below
    // cannot lose anything.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 100)
      Fail(where, "\"passThreshold\" must be a whole number from 0 to 100");
    r.passThreshold = int(it->get<long long>());
  }
  // Read twice on purpose: the first read settles the type and lets an empty text through as "no
  // endpoint". Only a non-empty one goes on to ReadUrl, which would otherwise apply the URL check
  // to the empty text too.
  ReadString(item, "endpoint", where, r.endpoint);
  if (!r.endpoint.empty()) ReadUrl(item, "endpoint", where, r.endpoint);
  ReadString(item, "username", where, r.username);
  ReadString(item, "password", where, r.password);
  ReadString(item, "credentialsFile", where, r.credentialsFile);
  return r;
}

// The folder is joined to the private data folder: it must be a folder of
// its own inside it, since what the server's version file names there may be
// deleted, and the data folder also holds the application's own files.
void CheckFolderName(const std::string& name) {
  if (name.empty()) Fail("", "\"storagePathFolderName\" must not be empty");
  // A path ends at a NUL for the system: the folder used would not be the one checked.
  if (name.find('\0') != std::string::npos) Fail("", "\"storagePathFolderName\" must not contain a NUL character");
  if (name.front() == '/') Fail("", "\"storagePathFolderName\" must be a relative folder name");
  std::stringstream parts(name);
  // Compares whole components, so "a/../b" is refused but "..a" is an ordinary name. This has to
  // look at the name as written: normalising first would turn "a/../b" into "b" and hide the "..".
  for (std::string part; std::getline(parts, part, '/');)
    if (part == "..") Fail("", "\"storagePathFolderName\" must not contain \"..\"");
  // Removes "." components and doubled slashes, so that the checks below see the folder really
  // meant: "./" becomes "." and is refused as the data folder itself, and "./records" becomes
  // "records".
  const std::filesystem::path folder = std::filesystem::path(name).lexically_normal();
  if (folder.empty() || folder == ".")
    Fail("",
         "\"storagePathFolderName\" must name a folder of its own inside the data folder, not the data folder "
         "itself (\"" +
             name + "\")");
  // Comparing the first component covers deeper names as well: "records/videos" is refused because
  // it would lie inside the application's own "records". The check above makes sure that there is
  // a component to take.
  const std::string first = folder.begin()->string();
  for (const char* own : kApplicationsOwnNames)
    if (first == own)
      Fail("", "\"storagePathFolderName\" must not be \"" + first + "\", which the application keeps its own files in");
}

// A stored file's name stays inside the storage folder and is not the version
// file, which the version check writes there.
void CheckStoredName(const std::string& name, const char* key, const std::string& where) {
  if (!IsInsideStore(TrimStoreNameEnd(name)))
    Fail(where, std::string("\"") + key + "\" must be a relative name inside the storage folder without \"..\"");
  if (NormalStoreName(TrimStoreNameEnd(name)) == kVersionFileName)
    Fail(where, std::string("\"") + key + "\" must not be \"" + kVersionFileName + "\", the version file's name");
}

// The low-quality copy is asked for by a name formed from the video's; a file
// that still spells it out must spell that name.
void CheckLowQualityName(const json& item, const std::string& videoName, const std::string& where) {
  std::string low;
  ReadString(item, "lowQualityVideoName_url", where, low);
  const std::string formed = LowQualityName(videoName);
  // Testing for the key, not for an empty `low`, keeps the cases apart: a file that leaves the key
  // out passes, while one that gives an empty text must still match the formed name and fails.
  if (item.contains("lowQualityVideoName_url") && low != formed)
    Fail(where, "\"lowQualityVideoName_url\" must be \"" + formed + "\", the name formed from \"videoName_url\"");
}

// Reads one entry of the video list. Unlike the top level, where defaults fill the gaps, an entry
// must give each field of the table below, and none may be empty. The index in messages counts
// from 0, so the third entry is "DBvideo[2]".
VideoEntryConfig ReadEntry(const json& item, size_t index) {
  const std::string where = "DBvideo[" + std::to_string(index) + "]";
  if (!item.is_object()) Fail(where, "must be an object");
  static const std::set<std::string> kKeys = {"videoName_url",
                                              "lowQualityVideoName_url",
                                              "bookmarkname_url",
                                              "bookPOIName_url",
                                              "bundleName_url",
                                              "scenario",
                                              "dae",
                                              "language"};
  RejectUnknownKeys(item, kKeys, where);
  VideoEntryConfig e;
  // The order matters: the four file names must stay first, because the check after the loop takes
  // the first four rows as names in the storage folder.
  const std::pair<const char*, std::string*> fields[] = {{"videoName_url", &e.videoName_url},
                                                         {"bookmarkname_url", &e.bookmarkname_url},
                                                         {"bookPOIName_url", &e.bookPOIName_url},
                                                         {"bundleName_url", &e.bundleName_url},
                                                         {"scenario", &e.scenario},
                                                         {"dae", &e.dae},
                                                         {"language", &e.language}};
  for (const auto& [key, out] : fields) {
    if (!item.contains(key)) Fail(where, std::string("missing \"") + key + "\"");
    ReadString(item, key, where, *out);
    if (out->empty()) Fail(where, std::string("\"") + key + "\" must not be empty");
  }
  for (const auto& [key, out] : std::span(fields).first(4)) CheckStoredName(*out, key, where);  // the file names
  // Needs e.videoName_url filled and checked, so it comes after the loop. The low-quality name is
  // compared but not stored, as it can be formed again from the video's.
  CheckLowQualityName(item, e.videoName_url, where);
  // "none" is a name the parser may know, but it describes no playable entry, so it is refused
  // like an unknown one. The same holds for the AED model below; the language has no such test.
  if (!ParseScenarioT(e.scenario) || *ParseScenarioT(e.scenario) == ScenarioT::none)
    Fail(where, "unknown scenario \"" + e.scenario + "\"");
  if (!ParseDaeT(e.dae) || *ParseDaeT(e.dae) == DaeT::none) Fail(where, "unknown AED model \"" + e.dae + "\"");
  if (!ParseLanguageT(e.language)) Fail(where, "unknown language \"" + e.language + "\"");
  return e;
}

// Starts from a default AppConfig and overwrites what the file gives. The order of the calls
// decides which problem is reported when there are several, since the first one ends the reading.
AppConfig ReadConfig(const json& root) {
  if (!root.is_object()) Fail("", "the top level must be an object");
  static const std::set<std::string> kKeys = {
      "serverUrl", "storagePathFolderName", "UseBundleSys",  "isDebugOn", "poiGuide", "fadeTime",
      "stayTime",  "reticleWaitTime",       "viewerProfile", "records",   "DBvideo"};
  RejectUnknownKeys(root, kKeys, "");
  AppConfig c;
  ReadString(root, "serverUrl", "", c.serverUrl);
  // Checks the value in force, whether it came from the file or is the default. CheckServerUrl's
  // text is worded to follow the key's name.
  if (std::string why = CheckServerUrl(c.serverUrl); !why.empty()) Fail("", "\"serverUrl\" " + why);
  ReadString(root, "storagePathFolderName", "", c.storagePathFolderName);
  CheckFolderName(c.storagePathFolderName);
  ReadBool(root, "UseBundleSys", "", c.UseBundleSys);
  ReadBool(root, "isDebugOn", "", c.isDebugOn);
  ReadBool(root, "poiGuide", "", c.poiGuide);
  ReadSeconds(root, "fadeTime", "", c.fadeTime);
  ReadSeconds(root, "stayTime", "", c.stayTime);
  ReadSeconds(root, "reticleWaitTime", "", c.reticleWaitTime);
  // The one reader here that does not throw for bad content, so a malformed headset does not stop
  // the records and the video list from being read.
  ReadViewerProfileOrDefault(root, c);
  if (auto it = root.find("records"); it != root.end()) c.records = ReadRecords(*it);
  if (auto it = root.find("DBvideo"); it != root.end()) {
    if (!it->is_array()) Fail("", "\"DBvideo\" must be a list");
    // One bad entry fails the whole configuration; entries are not skipped. Their order in the
    // file is kept.
    for (size_t i = 0; i < it->size(); ++i) c.DBvideo.push_back(ReadEntry((*it)[i], i));
  }
  return c;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string WithoutExceptionTag(const std::string& what) {
  // Cuts through the first "] ", so "[json.exception.parse_error.101] parse error" becomes "parse
  // error". A text without that pattern comes back whole.
  if (!what.empty() && what.front() == '[')
    if (auto end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
  return what;
}

}  // namespace

std::string CheckServerUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return "must start with http:// or https://";
  // back() needs a non-empty text, which the prefix test above has ensured.
  if (url.back() != '/') return "must end with \"/\" (file names are appended to it)";
  // They would be sent with every request and shown in every line naming the address.
  const size_t host = url.find("://") + 3;
  const size_t at = url.find('@', host);
  if (at != std::string::npos && at < url.find_first_of("/?#", host)) return "must not hold a user name or password";
  return {};
}

// No JSON or configuration error leaves this function as an exception. `error` may be null when
// the caller does not need the reason.
std::optional<AppConfig> ParseAppConfig(std::string_view text, const std::string& source, std::string* error) {
  try {
    AppConfig c = ReadConfig(json::parse(text.begin(), text.end()));
    // A bad profile alone still gives a configuration, so its text gets the source's name here, in
    // the same form as the fatal errors below.
    if (!c.viewerProfileError.empty()) c.viewerProfileError = source + ": " + c.viewerProfileError;
    return c;
  } catch (const json::exception& e) {
    if (error) *error = source + ": not valid JSON: " + WithoutExceptionTag(e.what());
  } catch (const ConfigError& e) {
    if (error) *error = source + ": " + e.message;
  }
  return std::nullopt;
}

// Reads and checks the whole file, not just the profile, so an error elsewhere in it also gives
// nullopt. A file without "viewerProfile" succeeds with the default profile.
std::optional<eng::ViewerProfile> LoadViewerProfile(const std::string& path, std::string* error) {
  std::string why;
  std::optional<AppConfig> config = LoadAppConfig(path, &why);
  if (config && config->viewerProfileError.empty()) return config->viewerProfile;
  // There are two ways to fail: the file gave no configuration and `why` tells the reason, or it
  // gave one whose profile was malformed. Both texts already name the file.
  if (error) *error = config ? config->viewerProfileError : why;
  return std::nullopt;
}

std::optional<AppConfig> LoadAppConfig(const std::string& path, std::string* error) {
  // Tested apart from the reading so that a wrong path and an unreadable file get different
  // messages.
  if (!eng::FileExists(path)) {
    if (error) *error = path + ": configuration file not found";
    return std::nullopt;
  }
  std::optional<std::string> text = eng::ReadTextFile(path);
  if (!text) {
    if (error) *error = path + ": configuration file cannot be read";
    return std::nullopt;
  }
  return ParseAppConfig(*text, path, error);
}

}  // namespace aed
