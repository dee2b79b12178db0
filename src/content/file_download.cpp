/*
 * Downloads an entry as three loose files, one after another: the video, then the bookmark file,
 * then the point-of-interest file. Each request is held by the coroutine and also placed in a
 * member slot, where AbortDownload finds it. HandleFileOutcome sorts each result into ended,
 * arrived or failed, and MarkArrived calls onComplete once all three have arrived. A failed file
 * does not stop the ones after it, but it keeps onComplete from running.
 */
#include "base/session.h"
#include "content/bool_text.h"
#include "content/conversion_util.h"
#include "content/download_feedback.h"
#include "content/download_manager.h"
#include "content/free_space_rule.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "engine/log.h"

namespace aed {
namespace {

// A bookmark or point-of-interest file lists a few dozen rows: a body past
// this is not one, and an endless one must not fill the store.
constexpr long long kMostTextFileBytes = 1024 * 1024;

// Indexed by StoredFile's value, as are the code tables in HandleFileOutcome: the enum's order and
// these tables must change together.
const char* Tag(int file) {
  static const char* const kTags[] = {"<VIDEO>", "<MARK>", "<POI>"};
  return kTags[file];
}

}  // namespace

// Returns the member itself, not a copy, so that a reset through it empties the slot.
std::shared_ptr<eng::HttpRequest>& DownloadManager::RequestOf(StoredFile file) {
  switch (file) {
    case StoredFile::Video: return videoWebRequest;
    case StoredFile::Mark: return bookmarkWebRequest;
    case StoredFile::Poi: break;
  }
  return poiBookWebRequest;
}

// The filter and callbacks are taken by value because the coroutine outlives the call that started
// it; references could dangle after the first wait.
eng::Routine DownloadManager::FileDownload(VideoFilter filter, std::function<void(float)> onDownLoadingUpdate,
                                           std::function<void()> onComplete, std::function<void()> onFail) {
  OnFailCallBack = std::move(onFail);
  if (!IsInternetConnection()) {
    ClearIsDownloading();
    co_return;
  }
  const std::optional<VideoDataToSelect> entry = EntryToDownload(filter, false);
  if (!entry) co_return;
  // Set before the first request, so that an abort at any later point knows which files to remove.
  bundleInDownload = entry;
  FileDownloadState arrived;
  const std::string videoUrl = RemoteUrl(entry->videoName_url);
  const std::string videoPath = LocalPath(entry->videoName_url);
  std::shared_ptr<eng::HttpRequest> request;
  co_await SizedDownload(videoUrl, videoPath, videoWebRequest, onDownLoadingUpdate, request);
  // Empty means the download has been ended and reported already, so nothing is left to clean up
  // here.
  if (!request) co_return;
  arrived.videoBytes = request->Options().expectedBodyBytes;
  // True does not mean stored: after a failed video the text files are still requested, and only
  // false ends the routine.
  if (!HandleFileOutcome(StoredFile::Video, *request, arrived, onComplete)) co_return;

  if (!RoomForTextFile(StoredFile::Mark)) co_return;
  request = engine().http().Get(RemoteUrl(entry->bookmarkname_url), TextFileOptions(entry->bookmarkname_url));
  bookmarkWebRequest = request;
  eng::Log::Info("NET:SEND WEB REQUEST (<MARK>)");
  // Capturing by reference is sound, since the local lives in the coroutine's frame across the
  // wait.
  co_await eng::Until([&request] { return request->IsDone(); });
  if (!HandleFileOutcome(StoredFile::Mark, *request, arrived, onComplete)) co_return;

  if (!RoomForTextFile(StoredFile::Poi)) co_return;
  request = engine().http().Get(RemoteUrl(entry->bookPOIName_url), TextFileOptions(entry->bookPOIName_url));
  poiBookWebRequest = request;
  eng::Log::Info("NET:SEND WEB REQUEST (<POI>)");
  co_await eng::Until([&request] { return request->IsDone(); });
  if (!HandleFileOutcome(StoredFile::Poi, *request, arrived, onComplete)) co_return;
  // The guard held until the last request ended: only now may another
  // download start (one beside this would share its request members).
  ClearIsDownloading();
}

eng::HttpOptions DownloadManager::TextFileOptions(const std::string& name) const {
  // The real length is not known before the answer, so the cap stands in as the body size.
  eng::HttpOptions options = Paced(timeouts.textFile, kMostTextFileBytes, LocalPath(name));
  options.maxBodyBytes = kMostTextFileBytes;
  return options;
}

// Checked anew before each text file, because the files stored before it have used up space.
bool DownloadManager::RoomForTextFile(StoredFile file) {
  const float fileMegabytes = static_cast<float>(ConversionUtil::ConvertBytesToMegabytes(kMostTextFileBytes));
  const std::int32_t freeMegabytes = FreeStoreMegabytes();
  if (HasRoomForDownload(fileMegabytes, freeSizeAddition, freeMegabytes)) return true;
  eng::Log::Error(std::string("NET:") + Tag(static_cast<int>(file)) + " not sent: " + std::to_string(freeMegabytes) +
                  " MB free, " + SpaceNeeded(fileMegabytes));
  AbortCurrentDownload();
  OpenNoSpacePopUp(SpaceNeeded(fileMegabytes));
  return false;
}

bool DownloadManager::HandleFileOutcome(StoredFile file, const eng::HttpRequest& request, FileDownloadState& arrived,
                                        const std::function<void()>& onComplete) {
  const int index = static_cast<int>(file);
  const bool video = file == StoredFile::Video;
  // These two come before the general failure path: they end the whole download with their own
  // pop-up, where a connection error would mislead.
  if (EndedForLackOfSpace(request, Tag(index), arrived.videoBytes)) return false;
  static const char* const kStoreCodes[] = {"Err:F1", "Err:F2", "Err:F3"};
  if (EndedForUnwritableStore(request, Tag(index), kStoreCodes[index])) return false;
  if (request.Succeeded()) {
    if (video) eng::Log::Info(std::string("API-Succes RESULT : ") + TrueFalse(request.SinkFinished()));
    MarkArrived(file, arrived, onComplete);
    RequestOf(file).reset();
    eng::Log::Info(std::string("NET:WEB REQUEST DISPOSED (") + Tag(index) + ")");
    return true;
  }
  const long code = request.ResponseCode();
  if (code == 200) eng::Log::Info(std::string("API-Succes RESULT : ") + TrueFalse(request.SinkFinished()));
  // A request that does not count as succeeded is still accepted when the answer was 200 and its
  // body was written to the end.
  if (code == 200 && request.SinkFinished()) {
    MarkArrived(file, arrived, onComplete);
    RequestOf(file).reset();
    eng::Log::Info(std::string("NET:WEB REQUEST DISPOSED (") + Tag(index) + ")");
    if (video) SwitchToDaeSelector();
    return true;
  }
  // Any other answer, and a good answer whose body was cut: the file is not
  // stored, so it must not count as arrived.
  static const char* const kPrefixes[] = {"Err:A1: ", "Err:A2: ", "Err:A3: "};
  // If the video arrives and the bookmark file answers 404, the pop-up reads "Err:A2: 404"; a
  // later failure of the third file is only logged.
  if (!arrived.failureShown) ReportRequestFailure(request, kPrefixes[index]);
  arrived.failureShown = true;
  eng::Log::Warn("API-PROBLEM RESULT : " + std::to_string(code));
  if (!request.Error().empty()) eng::Log::Warn(std::string("NET:") + Tag(index) + " " + request.Error());
  // Only a failed video changes the page at once; for a text file the switch waits for the
  // pop-up's OK.
  if (video) SwitchToDaeSelector();
  RequestOf(file).reset();
  return true;
}

void DownloadManager::MarkArrived(StoredFile file, FileDownloadState& arrived,
                                  const std::function<void()>& onComplete) {
  if (file == StoredFile::Video) arrived.video = true;
  if (file == StoredFile::Mark) arrived.bookmark = true;
  if (file == StoredFile::Poi) arrived.poi = true;
  // The names come from bundleInDownload, so this must run before the reset below.
  if (bundleInDownload) {
    const VideoDataToSelect& v = *bundleInDownload;
    RememberStored(file == StoredFile::Video  ? v.videoName_url
                   : file == StoredFile::Mark ? v.bookmarkname_url
                                              : v.bookPOIName_url);
  }
  // With a file missing, bundleInDownload stays set, and a later abort removes the files that did
  // arrive.
  if (!(arrived.video && arrived.bookmark && arrived.poi)) return;
  // Stored whole: a later abort must not take these files away.
  bundleInDownload.reset();
  // Called after the reset, so that a callback which aborts cannot delete the finished files.
  if (onComplete) onComplete();
}

}  // namespace aed
