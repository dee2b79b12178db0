#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/session.h"
#include "base/video_filter.h"
#include "content/versioning.h"
#include "content/video_data_to_select.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/http.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace aed {

// The content client: the video database, the local store, downloads and the
// version check. It lives on the application manager's object and polls the
// HTTP client once a frame.
class DownloadManager : public eng::Component {
 public:
  // The one live instance, kept across scene loads; the scene builders hand it on.
  static eng::Ref<DownloadManager> i;

  // Seconds without data before a request gives up.
  struct Timeouts {
    double sizeQuery = 50;  // the size query too, so that a silent server cannot hold the page
    double video = 300;
    double textFile = 50;
    double version = 20;
    // However steadily bytes trickle in, a request also gives up below
    // minBytesPerSecond over lowSpeedSeconds on end, and past its deadline:
    // `deadline` seconds for a small body (the size query, the texts, the
    // version file), plus its size at deadlineBytesPerSecond for a large one.
    long long minBytesPerSecond = 1024;
    double lowSpeedSeconds = 60;
    double deadline = 60;
    long long deadlineBytesPerSecond = 8 * 1024;

    double DeadlineFor(long long bodyBytes) const;
  };

  std::string serverUrl;
  // The run's session: archive mode and the download-in-progress flag.
  eng::Ref<Session> session;
  std::string storagePathFolderName;
  std::function<void()> OnFailCallBack;
  std::vector<VideoDataToSelect> DBvideo;
  std::shared_ptr<eng::HttpRequest> videoWebRequest;
  std::shared_ptr<eng::HttpRequest> bookmarkWebRequest;
  std::shared_ptr<eng::HttpRequest> poiBookWebRequest;
  std::optional<VideoDataToSelect> bundleInDownload;
  std::shared_ptr<eng::HttpRequest> bundleRequest;
  std::optional<Versioning> FileVersion;
  std::optional<Versioning> toCompare;
  std::string versionPath;
  eng::RoutineHandle downloadRoutine;
  int freeSizeAddition = 50;
  Timeouts timeouts;
  // Raised after the version check has removed stored files, so that what
  // shows them as stored can look again.
  eng::Event<> storeChanged;

  void Awake() override;
  // Removes the partial downloads that no later download continues.
  void Start() override;
  void Update() override;

  // The stored file's path; empty for a name that is empty, absolute or
  // climbs out of the storage folder (refused and logged).
  static std::string LocalPath(const std::string& fileName);
  const VideoDataToSelect* GetVideo(const VideoFilter& filter) const;
  bool IsVideoExistInLocal(const VideoFilter& filter);
  // The archive is stored, opens and holds the entry's assets.
  bool IsBundleInLocal(const VideoFilter& filter);
  void Deletevideo(const VideoDataToSelect& vid);
  void DeleteAllVideoFile();
  bool IsInternetConnection();

  // One download at a time: while one runs (until its last request has
  // ended) another is refused, since both would share the request members.
  void StartDownload(const VideoFilter& filter, std::function<void(float)> onDownLoadingUpdate,
                     std::function<void()> onComplete, std::function<void()> onFail);
  void AbortDownload();
  // `onChecked` runs once the server's version file has been read and compared.
  eng::Routine VersioningCheck(std::function<void()> onChecked = {});

 private:
  // The session's download flag cleared; with it the running download stopped.
  void ClearIsDownloading();
  void AbortCurrentDownload();
  enum class StoredFile { Video, Mark, Poi };
  // Working state of one file download.
  struct FileDownloadState {
    bool video = false;  // arrived
    bool bookmark = false;
    bool poi = false;
    // The first failure's pop-up stays: its code names the request that failed.
    bool failureShown = false;
    std::int64_t videoBytes = 0;  // as announced
  };

  eng::Routine FileDownload(VideoFilter filter, std::function<void(float)> onDownLoadingUpdate,
                            std::function<void()> onComplete, std::function<void()> onFail);
  eng::Routine BundleDownload(VideoFilter filter, std::function<void(float)> onDownLoadingUpdate,
                              std::function<void()> onComplete, std::function<void()> onFail);
  std::optional<VideoDataToSelect> EntryToDownload(const VideoFilter& filter, bool archive);
  // The size query, the room check, then the download of `url` into
  // `localPath` with its progress each frame. `request` is the request in
  // flight, kept in `slot` too where an abort finds it; it ends empty when the
  // store has no room (already reported). Takes only names that outlive it.
  eng::Routine SizedDownload(const std::string& url, const std::string& localPath,
                             std::shared_ptr<eng::HttpRequest>& slot, const std::function<void(float)>& onProgress,
                             std::shared_ptr<eng::HttpRequest>& request);
  // The size the query announced, when it answered 2xx with a usable length
  // and the store has room for it; otherwise nothing, already reported.
  std::optional<std::int64_t> SizeWithRoom(const eng::HttpRequest& sizeQuery);
  // `request` is the routine's own: a member slot may have been released by a
  // callback in between. False when the download was ended here.
  bool HandleFileOutcome(StoredFile file, const eng::HttpRequest& request, FileDownloadState& arrived,
                         const std::function<void()>& onComplete);
  void MarkArrived(StoredFile file, FileDownloadState& arrived, const std::function<void()>& onComplete);
  // The entry's stored archive opens and holds its four assets; *why says
  // what is wrong when not.
  bool ArchiveServes(const VideoDataToSelect& v, std::string* why);
  // A file that could not be written for lack of space ends the download
  // (its files removed) with the space pop-up; false for any other outcome.
  bool EndedForLackOfSpace(const eng::HttpRequest& request, const char* tag, std::int64_t announcedBytes);
  // Likewise a file that could not be written otherwise (a read-only or
  // forbidden data folder): the store's pop-up with `code` ("Err:F1").
  bool EndedForUnwritableStore(const eng::HttpRequest& request, const char* tag, const char* code);
  // The free space of the storage folder, -1 when unknown.
  std::int32_t FreeStoreMegabytes();
  // A bookmark or point-of-interest file, capped: it has no size query.
  eng::HttpOptions TextFileOptions(const std::string& name) const;
  // The store has room for a text file at its cap, by the rule of the video;
  // otherwise the download ends as when the video has no room.
  bool RoomForTextFile(StoredFile file);
  // The space pop-up's text for a file of that many megabytes.
  std::string SpaceNeeded(float fileMegabytes) const;
  void ReportRequestFailure(const eng::HttpRequest& request, const std::string& prefix);
  std::shared_ptr<eng::HttpRequest>& RequestOf(StoredFile file);
  // A request's options: its time-out, the pace of `timeouts` for a body of
  // about `bodyBytes` (0: small or not known), into `file` unless empty.
  eng::HttpOptions Paced(double timeout, long long bodyBytes, std::string file = {}) const;
  std::string RemoteUrl(const std::string& name) const { return serverUrl + name; }
  std::string bundleEndUrl() const;
  std::string StorageFolder() const;
  // The stored path of every file the database names, by its normal name.
  std::map<std::string, std::string> DatabaseFiles() const;
  // Deletes the stored files of FileVersion's entries from `first` on that the
  // server's list does not confirm and the database names, until `most` of
  // them were looked at; gives the index of the first entry not gone through.
  std::size_t DeleteStaleFiles(const std::map<std::string, std::string>& databaseFiles, std::size_t first,
                               std::size_t most);
  void RemoveStaleParts();
  // A file a download of this run has stored is the server's current copy,
  // whatever an older version file says about it.
  void RememberStored(const std::string& name);

  std::set<std::string> storedThisRun;  // local paths
};

}  // namespace aed
