#include <cstddef>
#include <map>
#include <utility>

#include "content/bool_text.h"
#include "content/download_feedback.h"
#include "content/download_manager.h"
#include "content/store_names.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/work_aside.h"

namespace aed {
namespace {

constexpr const char* kVersionFile = kVersionFileName;
// The file lists names and numbers: a body past this is not one, and an
// endless one must not grow the application without bound.
constexpr long long kMostVersionFileBytes = 1024 * 1024;
// Unconfirmed names looked for on the disk in one frame: a few milliseconds at most.
constexpr std::size_t kStaleEntriesPerFrame = 1024;

// The server's list, the stored one marked against it, and why the server's
// copy could not be stored (empty when it was).
struct Comparison {
  ParseResult<Versioning> server;
  std::optional<Versioning> local;
  std::string storeError;
};

}  // namespace

// Reading and comparing run aside: a version file under its cap may hold
// hundreds of thousands of lines, more than a frame can take.
eng::Routine DownloadManager::VersioningCheck(std::function<void()> onChecked) {
  versionPath = StorageFolder() + "/" + kVersionFile;
  std::optional<std::future<ParseResult<Versioning>>> stored;
  if (eng::FileExists(versionPath))
    stored = eng::RunAside([path = versionPath] { return Versioning::Create(eng::ReadTextFile(path)); });

  // Kept in memory until it reads: a failed or broken answer never replaces the stored copy.
  eng::HttpOptions options = Paced(timeouts.version, kMostVersionFileBytes);
  options.maxBodyBytes = kMostVersionFileBytes;
  std::shared_ptr<eng::HttpRequest> request = engine().http().Get(serverUrl + kVersionFile, options);
  if (stored) {
    // Captured by reference: GCC 12 destroys the temporaries of a co_await
    // expression twice, so they must own nothing.
    co_await eng::Until([&stored] { return eng::IsReady(*stored); });
    ParseResult<Versioning> local = stored->get();
    if (local) {
      FileVersion = std::move(local.value);
    } else {
      // Still fetch the server's copy: stopping here would stop every later check too.
      eng::Log::Error("The stored version file cannot be read (" + local.error + "); nothing is compared this time");
      FileVersion.reset();
    }
  }
  co_await eng::Until([&request] { return request->IsDone(); });
  eng::Log::Info("NET:SEND WEB REQUEST (<VER>)");

  if (request->Succeeded()) {
    std::future<Comparison> comparing = eng::RunAside(
        [body = request->Body(), local = std::exchange(FileVersion, std::nullopt), path = versionPath]() mutable {
          Comparison c{Versioning::Create(body), std::move(local), {}};
          if (!c.server) return c;
          if (!eng::WriteTextFileAtomic(path, body, &c.storeError) && c.storeError.empty()) c.storeError = path;
          if (c.local) c.local->IsEqual(*c.server.value);
          return c;
        });
    co_await eng::Until([&comparing] { return eng::IsReady(comparing); });
    Comparison compared = comparing.get();
    FileVersion = std::move(compared.local);
    if (!compared.server) {
      eng::Log::Error("The server's version file cannot be read (" + compared.server.error +
                      "); the stored copy is kept");
      co_return;
    }
    if (!compared.storeError.empty()) eng::Log::Error("Cannot store the version file: " + compared.storeError);
    toCompare = std::move(compared.server.value);
    if (FileVersion) {
      const std::map<std::string, std::string> databaseFiles = DatabaseFiles();
      const std::size_t entries = FileVersion->filesVersion.size();
      for (std::size_t next = DeleteStaleFiles(databaseFiles, 0, kStaleEntriesPerFrame); next < entries;
           next = DeleteStaleFiles(databaseFiles, next, kStaleEntriesPerFrame))
        co_await eng::NextFrame();
    }
    if (onChecked) onChecked();
    co_return;
  }
  if (request->ResponseCode() == 200)
    eng::Log::Info(std::string("API-Succes RESULT : ") + TrueFalse(request->SinkFinished()));
  else
    eng::Log::Warn("API-PROBLEM RESULT : " + std::to_string(request->ResponseCode()));
  if (!request->Error().empty()) eng::Log::Warn("NET:<VER> " + request->Error());
  // The check is no download: a download running meanwhile keeps its guard.
  if (!engine().routines().IsRunning(downloadRoutine)) ClearIsDownloading();
}

void DownloadManager::RememberStored(const std::string& name) {
  const std::string path = LocalPath(name);
  if (!path.empty()) storedThisRun.insert(path);
}

std::map<std::string, std::string> DownloadManager::DatabaseFiles() const {
  std::map<std::string, std::string> files;
  for (const VideoDataToSelect& v : DBvideo)
    for (const std::string* name : {&v.bundleName_url, &v.videoName_url, &v.bookmarkname_url, &v.bookPOIName_url})
      if (std::string path = LocalPath(*name); !path.empty())
        files.emplace(NormalStoreName(TrimStoreNameEnd(*name)), std::move(path));
  return files;
}

std::size_t DownloadManager::DeleteStaleFiles(const std::map<std::string, std::string>& databaseFiles,
                                              std::size_t first, std::size_t most) {
  const std::vector<aed::FileVersion>& entries = FileVersion->filesVersion;
  std::size_t looked = 0;
  bool removed = false;
  std::size_t at = first;
  for (; at < entries.size() && looked < most; ++at) {
    const aed::FileVersion& entry = entries[at];
    if (entry.isCorrectVersion) continue;
    ++looked;
    if (!IsInsideStore(entry.fileName)) {
      eng::Log::Warn("Version file entry ignored, it is not a file of the storage folder: \"" + entry.fileName + "\"");
      continue;
    }
    // Only what the database stores may go: the version file, the records or
    // the preferences are never the server's to delete, whatever a line names.
    const auto stored = databaseFiles.find(NormalStoreName(entry.fileName));
    if (stored == databaseFiles.end()) {
      eng::Log::Info("Version file entry ignored, the video database names no such file: \"" + entry.fileName + "\"");
      continue;
    }
    // A slow answer may come after a download of this run stored the file afresh.
    if (storedThisRun.count(stored->second)) {
      eng::Log::Info("VERSION: kept " + entry.fileName + ", downloaded during this run");
      continue;
    }
    if (eng::FileExists(stored->second) && eng::DeleteFile(stored->second)) {
      eng::Log::Info("VERSION: removed " + entry.fileName);
      removed = true;
    }
  }
  if (removed) storeChanged.Invoke();
  return at;
}

}  // namespace aed
