#include "content/bool_text.h"
#include "content/download_feedback.h"
#include "content/download_manager.h"
#include "content/store_names.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"

namespace aed {
namespace {

constexpr const char* kVersionFile = "version.txt";
// The file lists names and numbers: a body past this is not one, and an
// endless one must not grow the application without bound.
constexpr long long kMostVersionFileBytes = 1024 * 1024;

}  // namespace

eng::Routine DownloadManager::VersioningCheck(std::function<void()> onChecked) {
  versionPath = StorageFolder() + "/" + kVersionFile;
  if (eng::FileExists(versionPath)) {
    ParseResult<Versioning> local = Versioning::Create(eng::ReadTextFile(versionPath));
    if (local) {
      FileVersion = std::move(local.value);
    } else {
      // Still fetch the server's copy: stopping here would stop every later check too.
      eng::Log::Error("The stored version file cannot be read (" + local.error + "); nothing is compared this time");
      FileVersion.reset();
    }
  }

  // Kept in memory until it reads: a failed or broken answer never replaces the stored copy.
  eng::HttpOptions options(timeouts.version);
  options.maxBodyBytes = kMostVersionFileBytes;
  std::shared_ptr<eng::HttpRequest> request = engine().http().Get(serverUrl + kVersionFile, options);
  // Captured by reference: GCC 12 destroys the temporaries of a co_await
  // expression twice, so they must own nothing.
  co_await eng::Until([&request] { return request->IsDone(); });
  eng::Log::Info("NET:SEND WEB REQUEST (<VER>)");

  if (request->Succeeded()) {
    ParseResult<Versioning> server = Versioning::Create(request->Body());
    if (!server) {
      eng::Log::Error("The server's version file cannot be read (" + server.error + "); the stored copy is kept");
      co_return;
    }
    std::string error;
    if (!eng::WriteTextFileAtomic(versionPath, request->Body(), &error))
      eng::Log::Error("Cannot store the version file: " + error);
    toCompare = std::move(server.value);
    if (FileVersion) {
      FileVersion->IsEqual(*toCompare);
      DeleteStaleFiles();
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

void DownloadManager::DeleteStaleFiles() {
  const std::string folder = StorageFolder() + "/";
  bool removed = false;
  for (const aed::FileVersion& entry : FileVersion->filesVersion) {
    if (entry.isCorrectVersion) continue;
    if (!IsInsideStore(entry.fileName) || entry.fileName == kVersionFile) {
      eng::Log::Warn("Version file entry ignored, it is not a file of the storage folder: \"" + entry.fileName + "\"");
      continue;
    }
    const std::string path = folder + entry.fileName;
    // A slow answer may come after a download of this run stored the file afresh.
    if (storedThisRun.count(path)) {
      eng::Log::Info("VERSION: kept " + entry.fileName + ", downloaded during this run");
      continue;
    }
    if (eng::FileExists(path) && eng::DeleteFile(path)) {
      eng::Log::Info("VERSION: removed " + entry.fileName);
      removed = true;
    }
  }
  if (removed) storeChanged.Invoke();
}

}  // namespace aed
