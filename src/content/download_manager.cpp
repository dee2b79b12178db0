#include "content/download_manager.h"

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace aed {

eng::Ref<DownloadManager> DownloadManager::i;

void DownloadManager::Awake() {
  if (!i) i = this;
}

std::string DownloadManager::LocalPath(const std::string& fileName) {
  std::string folder = i ? i->storagePathFolderName : std::string();
  return eng::Engine::Current().persistentDataPath + "/" + folder + "/" + fileName;
}

const VideoDataToSelect* DownloadManager::GetVideo(const VideoFilter& filter) const {
  for (const auto& v : DBvideo)
    if (v.expirienceFilter.isEqual(filter)) return &v;
  return nullptr;
}

bool DownloadManager::IsVideoExistInLocal(const VideoFilter& filter) {
  const VideoDataToSelect* v = GetVideo(filter);
  if (!v) return false;
  return eng::FileExists(LocalPath(v->videoName_url)) && eng::FileExists(LocalPath(v->bookmarkname_url)) &&
         eng::FileExists(LocalPath(v->bookPOIName_url));
}

bool DownloadManager::IsBundleInLocal(const VideoFilter& filter) {
  const VideoDataToSelect* v = GetVideo(filter);
  return v && eng::FileExists(LocalPath(v->bundleName_url));
}

void DownloadManager::Deletevideo(const VideoDataToSelect& vid) {
  for (const std::string* name : {&vid.videoName_url, &vid.bookmarkname_url, &vid.bookPOIName_url, &vid.bundleName_url})
    if (!name->empty()) eng::DeleteFile(LocalPath(*name));
}

void DownloadManager::DeleteAllVideoFile() {
  for (const auto& v : DBvideo) Deletevideo(v);
}

void DownloadManager::StartDownload(const VideoFilter& filter, std::function<void(float)>, std::function<void()>,
                                    std::function<void()> onFail) {
  // Downloads arrive with the content client; until then the request fails cleanly.
  eng::Log::Warn("Download of " + filter.Debug() + " is not available in this build");
  if (onFail) onFail();
}

void DownloadManager::AbortDownload() {}

eng::Routine DownloadManager::VersioningCheck() { co_return; }

}  // namespace aed
