#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/viewer_profile.h"
#include "records/records_config.h"

namespace aed {

// One entry of the video database as the configuration names it. Scenario,
// AED model and language are the enumerator names ("ExtraOspedaliero", "Zoll",
// "it"); the loader has checked that they parse. The low-quality copy's name
// is formed from videoName_url (LowQualityName).
struct VideoEntryConfig {
  std::string videoName_url;
  std::string bookmarkname_url;
  std::string bookPOIName_url;
  std::string bundleName_url;
  std::string scenario;
  std::string dae;
  std::string language;
};

// What the application reads at start from config/aed360.json.
struct AppConfig {
  std::string serverUrl = "http://127.0.0.1:8360/";  // ends with "/"
  std::string storagePathFolderName = "videos";      // relative, inside the data folder
  bool UseBundleSys = false;
  bool isDebugOn = false;
  // Phone mode: a marker at the open point of interest, or an arrow towards it.
  bool poiGuide = true;
  float fadeTime = 1.0f;         // splash: seconds of every fade
  float stayTime = 1.0f;         // splash: seconds each logo stays
  float reticleWaitTime = 2.0f;  // gaze: seconds until the reticle clicks
  // The headset the stereo view is drawn for ("viewerProfile"; keys as the
  // fields' names, a key left out keeps the default's value). A malformed
  // one is not fatal: the default stays and viewerProfileError says why
  // (one line naming the file).
  eng::ViewerProfile viewerProfile;
  std::string viewerProfileError;
  // Training records: how they name things and where they are sent.
  RecordsConfig records;
  std::vector<VideoEntryConfig> DBvideo;
};

// Parses the JSON text. Keys left out keep their defaults; an unknown key, a
// value of the wrong type or an invalid value is an error. On failure returns
// nullopt and sets *error to one line naming `source` and the problem.
std::optional<AppConfig> ParseAppConfig(std::string_view json, const std::string& source, std::string* error);
// Reads and parses the file; a missing or unreadable file is an error too.
std::optional<AppConfig> LoadAppConfig(const std::string& path, std::string* error);

// The viewer profile of the configuration file as it is now (a user may set
// up another headset while the application runs); nullopt, with *error set,
// when the file cannot be read or its profile is malformed.
std::optional<eng::ViewerProfile> LoadViewerProfile(const std::string& path, std::string* error);

// Empty when the URL can serve as the content server's base, else the reason.
std::string CheckServerUrl(const std::string& url);

}  // namespace aed
