/*
 * Looks up database entries by filter, checks and deletes their stored files, and starts or stops
 * the single running download. StartDownload picks a coroutine by the session's mode and keeps its
 * handle, which AbortDownload later uses to stop it. The request slots and bundleInDownload are
 * shared with that coroutine: they tell an abort which requests to cancel and which files to
 * delete. Helpers that end a download for lack of space or an unwritable store first clear the
 * session's flag and clean up, then raise their pop-up.
 */
#include "content/download_manager.h"

#include <algorithm>
#include <climits>

#include "base/session.h"
#include "content/content_length.h"
#include "content/conversion_util.h"
#include "content/download_feedback.h"
#include "content/float_text.h"
#include "content/free_space_rule.h"
#include "content/store_names.h"
#include "engine/asset_archive.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/url_for_log.h"

namespace aed {

eng::Ref<DownloadManager> DownloadManager::i;

// The first instance to wake stays the live one; a later one does not replace it.
void DownloadManager::Awake() {
  if (!i) i = this;
}

void DownloadManager::Update() { engine().http().Poll(); }

// The name is trimmed before it is checked, and that same trimmed name is appended, so what was
// checked is what is used. With "/data" as the persistent path and "videos" as the folder, "a.mp4"
// gives "/data/videos/a.mp4".
std::string DownloadManager::LocalPath(const std::string& fileName) {
  const std::string_view name = TrimStoreNameEnd(fileName);
  if (name.empty()) return {};
  if (!IsInsideStore(name)) {
    eng::Log::Error("File name refused, it is absolute or leaves the storage folder: \"" + fileName + "\"");
    return {};
  }
  // Being static, this takes the folder from the live instance; without one the folder part is
  // empty.
  std::string folder = i ? i->storagePathFolderName : std::string();
  std::string path = eng::Engine::Current().persistentDataPath + "/" + folder + "/";
  path.append(name);
  return path;
}

std::string DownloadManager::StorageFolder() const {
  return eng::Engine::Current().persistentDataPath + "/" + storagePathFolderName;
}

// The first match wins when entries share a filter. The pointer leads into DBvideo and dies when
// that vector changes, so code that waits across frames needs a copy.
const VideoDataToSelect* DownloadManager::GetVideo(const VideoFilter& filter) const {
  for (const auto& v : DBvideo)
    if (v.experienceFilter.isEqual(filter)) return &v;
  return nullptr;
}

namespace {

// A refused or empty name has an empty path and counts as not stored.
bool StoredFileExists(const std::string& path) { return !path.empty() && eng::FileExists(path); }

void LogMissingEntry(const VideoFilter& filter) {
  eng::Log::Error("VIDEO DB NOT FOUND BASE ON FILTER  = " + filter.Debug());
}

}  // namespace

// Not a pure query: an incomplete set is deleted on the way out. Between the video's arrival and
// that of the two text files, a call for the same entry would delete the video.
bool DownloadManager::IsVideoExistInLocal(const VideoFilter& filter) {
  const VideoDataToSelect* v = GetVideo(filter);
  if (!v) {
    LogMissingEntry(filter);
    return false;
  }
  const std::string video = LocalPath(v->videoName_url);
  const std::string mark = LocalPath(v->bookmarkname_url);
  const std::string poi = LocalPath(v->bookPOIName_url);
  if (StoredFileExists(video) && StoredFileExists(mark) && StoredFileExists(poi)) return true;
  // A partial set is no use: remove it so that the next download starts clean.
  if (StoredFileExists(video)) {
    eng::DeleteFile(video);
    eng::Log::Warn("Video has been removed because no bookmarkFile  name = " + v->videoName_url);
  }
  if (StoredFileExists(mark)) {
    eng::DeleteFile(mark);
    eng::Log::Warn("bookMark has been removed because no video name = " + v->bookmarkname_url);
  }
  if (StoredFileExists(poi)) {
    eng::DeleteFile(poi);
    eng::Log::Warn("bookMark has been removed because no video name = " + v->bookPOIName_url);
  }
  return false;
}

// Unlike the check for loose files, this leaves an unusable archive on disk and only reports it as
// not stored.
bool DownloadManager::IsBundleInLocal(const VideoFilter& filter) {
  const VideoDataToSelect* v = GetVideo(filter);
  if (!v) {
    LogMissingEntry(filter);
    return false;
  }
  if (!StoredFileExists(LocalPath(v->bundleName_url))) return false;
  // An archive that no longer opens would stay "stored" forever and never play.
  std::string why;
  if (ArchiveServes(*v, &why)) return true;
  eng::Log::Warn("The stored archive " + v->bundleName_url + " is not usable (" + why + "); it counts as not stored");
  return false;
}

// Opening is not enough: an archive lacking even one of the four assets is turned down. *why is
// written only on false and must not be null.
bool DownloadManager::ArchiveServes(const VideoDataToSelect& v, std::string* why) {
  std::string error;
  std::unique_ptr<eng::AssetArchive> archive = engine().archives().Open(LocalPath(v.bundleName_url), &error);
  if (!archive) {
    *why = error.empty() ? "it does not open" : error;
    return false;
  }
  for (const std::string& name : {v.videoName_url, v.LowQualityVideoName(), v.bookmarkname_url, v.bookPOIName_url}) {
    if (archive->Contains(name)) continue;
    *why = "it lacks " + name;
    return false;
  }
  return true;
}

// Removes the archive and the loose files alike, whichever mode stored them.
void DownloadManager::Deletevideo(const VideoDataToSelect& vid) {
  for (const std::string* name :
       {&vid.bundleName_url, &vid.videoName_url, &vid.bookmarkname_url, &vid.bookPOIName_url}) {
    const std::string path = LocalPath(*name);
    if (!path.empty()) eng::DeleteFile(path);
  }
}

void DownloadManager::DeleteAllVideoFile() {
  for (const auto& v : DBvideo) Deletevideo(v);
}

// Also tells the user: when unreachable it raises the pop-up itself, whose OK leads to the
// selector without calling OnFailCallBack.
bool DownloadManager::IsInternetConnection() {
  eng::Log::Info("NET:TEST REACHABILITY");
  if (engine().device().NetworkReachable()) return true;
  OpenNoConnectionPopUp("Err:000", SwitchToDaeSelector);
  return false;
}

void DownloadManager::StartDownload(const VideoFilter& filter, std::function<void(float)> onDownLoadingUpdate,
                                    std::function<void()> onComplete, std::function<void()> onFail) {
  // A refused call runs none of its callbacks.
  if (engine().routines().IsRunning(downloadRoutine)) {
    eng::Log::Warn("A download is still running; " + filter.Debug() + " is not downloaded beside it");
    return;
  }
  // Without a session the loose files are downloaded.
  const bool archives = session && session->ArchiveMode();
  eng::Routine routine =
      archives ? BundleDownload(filter, std::move(onDownLoadingUpdate), std::move(onComplete), std::move(onFail))
               : FileDownload(filter, std::move(onDownLoadingUpdate), std::move(onComplete), std::move(onFail));
  downloadRoutine = StartRoutine(std::move(routine));
}

// The routine is stopped first, so that it cannot take an aborted request for a failed one and go
// on to the next file. The files go last, once no request is left running that could write them.
void DownloadManager::AbortDownload() {
  StopRoutine(downloadRoutine);
  downloadRoutine = {};
  for (std::shared_ptr<eng::HttpRequest>* request :
       {&videoWebRequest, &bookmarkWebRequest, &poiBookWebRequest, &bundleRequest}) {
    if (!*request || (*request)->IsDone()) continue;
    (*request)->Abort();
    request->reset();
  }
  // Set only while an entry is incomplete; a file download that got all its files has emptied it,
  // so an abort after that deletes nothing.
  if (bundleInDownload) {
    Deletevideo(*bundleInDownload);
    bundleInDownload.reset();
  }
}

// Returns a copy, which stays valid while the download waits across frames. On nullopt the pop-up
// is up and the flag cleared, so the caller just returns.
std::optional<VideoDataToSelect> DownloadManager::EntryToDownload(const VideoFilter& filter, bool archive) {
  const VideoDataToSelect* found = GetVideo(filter);
  if (!found) LogMissingEntry(filter);
  // An archive needs only its own name to be storable, loose files need all three. A name
  // LocalPath refuses is treated like a missing entry.
  const bool storable =
      found && (archive ? !LocalPath(found->bundleName_url).empty()
                        : !LocalPath(found->videoName_url).empty() && !LocalPath(found->bookmarkname_url).empty() &&
                              !LocalPath(found->bookPOIName_url).empty());
  if (storable) return *found;
  OpenNoVideoPopUp();
  ClearIsDownloading();
  return std::nullopt;
}

std::optional<std::int64_t> DownloadManager::SizeWithRoom(const eng::HttpRequest& sizeQuery) {
  if (!sizeQuery.Succeeded()) {
    // An error page's length is not the file's size.
    eng::Log::Error("The size query for " + eng::UrlForLog(sizeQuery.Url()) + " failed (" + sizeQuery.Error() + ")");
    eng::Log::Warn("API-PROBLEM RESULT : " + std::to_string(sizeQuery.ResponseCode()));
    ReportRequestFailure(sizeQuery, "Err:A1: ");
    // As a failed video request: back to the AED page at once.
    SwitchToDaeSelector();
    ClearIsDownloading();
    return std::nullopt;
  }
  const std::optional<std::int64_t> bytes = ContentLengthOf(sizeQuery);
  if (!bytes) {
    const std::optional<std::string> header = sizeQuery.Header("Content-Length");
    eng::Log::Error("No usable Content-Length for " + eng::UrlForLog(sizeQuery.Url()) + " (" +
                    (header ? "\"" + *header + "\"" : std::string("missing")) + ", response " +
                    std::to_string(sizeQuery.ResponseCode()) + ")");
    ReportRequestFailure(sizeQuery, "Err:A1: ");
    ClearIsDownloading();
    return std::nullopt;
  }
  const float fileMegabytes = static_cast<float>(ConversionUtil::ConvertBytesToMegabytes(*bytes));
  const std::int32_t freeMegabytes = FreeStoreMegabytes();
  eng::Log::Info("Free disk space :" + std::to_string(freeMegabytes) + " MB _  for file : " + FloatText(fileMegabytes) +
                 " Additional Request: " + std::to_string(freeSizeAddition));
  // A 1000 MB file with the margin of 50 needs more than 1050 MB: 1050 free is refused, 1051
  // passes.
  if (HasRoomForDownload(fileMegabytes, freeSizeAddition, freeMegabytes)) return bytes;
  AbortCurrentDownload();
  OpenNoSpacePopUp(SpaceNeeded(fileMegabytes));
  return std::nullopt;
}

std::int32_t DownloadManager::FreeStoreMegabytes() {
  const long long free = engine().device().FreeMegabytes(StorageFolder());
  // Clamped before narrowing, so that 3000000000 MB becomes 2147483647 and does not wrap to a
  // negative number. An unknown -1 never passes the room check while the margin is not negative.
  return static_cast<std::int32_t>(std::clamp<long long>(free, -1, INT32_MAX));
}

// Names the size with the margin the check adds: 1000 MB and 50 give "Need: (1050MB)".
std::string DownloadManager::SpaceNeeded(float fileMegabytes) const {
  return "Need: (" + FloatText(fileMegabytes + static_cast<float>(freeSizeAddition)) + "MB)";
}

bool DownloadManager::EndedForLackOfSpace(const eng::HttpRequest& request, const char* tag,
                                          std::int64_t announcedBytes) {
  if (request.Failure() != eng::HttpFailure::NoSpace) return false;
  eng::Log::Error(std::string("NET:") + tag + " " + request.Error());
  const float fileMegabytes = static_cast<float>(ConversionUtil::ConvertBytesToMegabytes(announcedBytes));
  // As when the size check finds too little room: nothing of the entry is kept.
  AbortCurrentDownload();
  OpenNoSpacePopUp(SpaceNeeded(fileMegabytes));
  return true;
}

bool DownloadManager::EndedForUnwritableStore(const eng::HttpRequest& request, const char* tag, const char* code) {
  if (request.Failure() != eng::HttpFailure::Storage) return false;
  eng::Log::Error(std::string("NET:") + tag + " the data folder cannot be written: " + request.Error());
  // Not the connection's fault: nothing is kept, the trainee is told what is.
  AbortCurrentDownload();
  OpenUnwritableStorePopUp(code);
  return true;
}

// The response code goes into the text now, while the callback runs only at the click. It
// therefore holds the manager and not the request, and reads OnFailCallBack at that moment, after
// the page has switched.
void DownloadManager::ReportRequestFailure(const eng::HttpRequest& request, const std::string& prefix) {
  eng::Ref<DownloadManager> self(this);
  OpenNoConnectionPopUp(prefix + std::to_string(request.ResponseCode()), [self] {
    SwitchToDaeSelector();
    if (self && self->OnFailCallBack) self->OnFailCallBack();
  });
}

void DownloadManager::ClearIsDownloading() {
  if (session) session->SetDownloading(false);
}

// Both steps are needed: AbortDownload alone leaves the session's flag set.
void DownloadManager::AbortCurrentDownload() {
  ClearIsDownloading();
  AbortDownload();
}

}  // namespace aed
