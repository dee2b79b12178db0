#include "content/bool_text.h"
#include "content/download_feedback.h"
#include "content/download_manager.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"

namespace aed {

std::string DownloadManager::bundleEndUrl() const {
  return bundleInDownload ? bundleInDownload->bundleName_url : std::string();
}

eng::Routine DownloadManager::BundleDownload(VideoFilter filter, std::function<void(float)> onDownLoadingUpdate,
                                             std::function<void()> onComplete, std::function<void()> onFail) {
  // Only a file download's pop-ups call this back; one left from an earlier
  // download would reach a page that may be gone.
  OnFailCallBack = nullptr;
  if (!IsInternetConnection()) {
    ClearIsDownloading();
    co_return;
  }
  const std::optional<VideoDataToSelect> entry = EntryToDownload(filter, true);
  if (!entry) co_return;
  bundleInDownload = entry;
  const std::string url = serverUrl + "android/" + bundleEndUrl();

  const std::string localPath = LocalPath(entry->bundleName_url);
  std::shared_ptr<eng::HttpRequest> request;
  co_await SizedDownload(url, localPath, bundleRequest, onDownLoadingUpdate, request);
  if (!request) co_return;
  if (EndedForLackOfSpace(*request, "<VIDEO>", request->Options().expectedBodyBytes)) co_return;
  if (EndedForUnwritableStore(*request, "<VIDEO>", "Err:F1")) co_return;

  const long code = request->ResponseCode();
  if (request->Succeeded() || code == 200) {
    eng::Log::Info(std::string("API-Succes RESULT : ") + TrueFalse(request->SinkFinished()));
    if (!request->SinkFinished()) {
      // The transfer broke after a good answer: the user is told, the caller cleans up.
      ReportRequestFailure(*request, "Err:A1: ");
      if (!request->Error().empty()) eng::Log::Warn("NET:<VIDEO> " + request->Error());
      if (onFail)
        onFail();
      else
        ClearIsDownloading();
      bundleRequest.reset();
      co_return;
    }
    std::string why;
    if (!ArchiveServes(*entry, &why)) {
      // Stored only once it opens with the entry's assets: anything else is
      // not the archive asked for, and would count as stored forever.
      eng::DeleteFile(localPath);
      eng::Log::Error("The downloaded archive " + entry->bundleName_url + " is not usable (" + why +
                      "); it is not stored");
      ReportRequestFailure(*request, "Err:A1: ");
      eng::Log::Warn("API-PROBLEM RESULT : " + std::to_string(code));
      SwitchToDaeSelector();
      ClearIsDownloading();
      bundleRequest.reset();
      co_return;
    }
    RememberStored(entry->bundleName_url);
    bundleInDownload.reset();
    if (onComplete) onComplete();
    bundleRequest.reset();
    eng::Log::Info("NET:WEB REQUEST DISPOSED (<VIDEO>)");
    if (!request->Succeeded()) {
      SwitchToDaeSelector();
      ClearIsDownloading();
    }
    co_return;
  }
  ReportRequestFailure(*request, "Err:A1: ");
  eng::Log::Warn("API-PROBLEM RESULT : " + std::to_string(code));
  if (!request->Error().empty()) eng::Log::Warn("NET:<VIDEO> " + request->Error());
  SwitchToDaeSelector();
  ClearIsDownloading();
  bundleRequest.reset();
}

}  // namespace aed
