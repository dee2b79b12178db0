/*
 * Copies the content settings of the application's configuration into the download manager: the
 * server address, the storage folder name and one selectable video per configured entry, kept in
 * the configuration's order.
 */
#include "app/config.h"
#include "app/scenes/scene_builders.h"
#include "base/enums.h"
#include "content/download_manager.h"

namespace aed::scenes {

void ApplyContentConfig(DownloadManager& downloads, const AppConfig& config) {
  downloads.serverUrl = config.serverUrl;
  downloads.storagePathFolderName = config.storagePathFolderName;
  // Emptied first, so that applying a configuration a second time replaces the list instead of
  // doubling it.
  downloads.DBvideo.clear();
  for (const VideoEntryConfig& entry : config.DBvideo) {
    VideoDataToSelect v;
    v.bundleName_url = entry.bundleName_url;
    v.videoName_url = entry.videoName_url;
    v.bookmarkname_url = entry.bookmarkname_url;
    v.bookPOIName_url = entry.bookPOIName_url;
    // The loader has checked that the names parse.
    v.experienceFilter.scenario = ParseScenarioT(entry.scenario).value_or(ScenarioT::none);
    v.experienceFilter.DAE = ParseDaeT(entry.dae).value_or(DaeT::none);
    v.experienceFilter.language = ParseLanguageT(entry.language).value_or(LanguageT::en);
    downloads.DBvideo.push_back(v);
  }
}

}  // namespace aed::scenes
