#include <cstddef>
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

constexpr const char* kVersionFile = "version.txt";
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
  eng::HttpOptions options(timeouts.version);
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
      const std::size_t entries = FileVersion->filesVersion.size();
      for (std::size_t next = DeleteStaleFiles(0, kStaleEntriesPerFrame); next < entries;
           next = DeleteStaleFiles(next, kStaleEntriesPerFrame))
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

std::size_t DownloadManager::DeleteStaleFiles(std::size_t first, std::size_t most) {
  const std::string folder = StorageFolder() + "/";
  const std::vector<aed::FileVersion>& entries = FileVersion->filesVersion;
  std::size_t looked = 0;
  std::size_t at = first;
  for (; at < entries.size() && looked < most; ++at) {
    const aed::FileVersion& entry = entries[at];
    if (entry.isCorrectVersion) continue;
    ++looked;
    if (!IsInsideStore(entry.fileName) || entry.fileName == kVersionFile) {
      eng::Log::Warn("Version file entry ignored, it is not a file of the storage folder: \"" + entry.fileName + "\"");
      continue;
    }
    const std::string path = folder + entry.fileName;
    if (eng::FileExists(path) && eng::DeleteFile(path)) eng::Log::Info("VERSION: removed " + entry.fileName);
  }
  return at;
}

}  // namespace aed
