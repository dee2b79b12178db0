#pragma once
#include <string>

#include "engine/storage_headless.h"

namespace plat::web {

// The persistent data folder of the web build: emscripten's IndexedDB file
// system, mounted and loaded by web_storage_mount.js before main() runs.
const std::string& PersistentFolder();

// Whether `path` is `folder` or below it.
bool IsBelowFolder(const std::string& path, const std::string& folder);

// The process's storage in the browser: the standard library's files on
// emscripten's file system (as the headless storage), with what that file
// system cannot be trusted for done here. Whatever changes below the
// persistent folder is copied to IndexedDB soon after (the copies coalesce),
// so it outlives a reload. Free space is the browser's storage estimate, an
// upper bound, and unknown until it has arrived. Claims hold between the
// tabs of the browser, since flock there always succeeds: below the
// persistent folder by the tab's Web Lock on it, elsewhere (and where there
// are no Web Locks) by a lease in localStorage renewed while the tab lives. A
// lock that would have to wait fails instead, as a page cannot block.
class WebStorage : public eng::HeadlessStorage {
 public:
  explicit WebStorage(std::string persistentFolder);

  bool CreateDirectories(const std::string& path) override;
  bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) override;
  bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error) override;
  bool DeleteFile(const std::string& path) override;
  int RenameFile(const std::string& from, const std::string& to) override;
  int RenameFileNoReplace(const std::string& from, const std::string& to) override;
  std::optional<long long> FreeMegabytes(const std::string& path) const override;
  std::unique_ptr<eng::StoredFileWriter> OpenForWriting(const std::string& path, bool truncate,
                                                        int* errorNumber) override;
  std::unique_ptr<eng::HeldLock> LockFile(const std::string& path, std::string* error) override;
  eng::LockClaim ClaimFile(const std::string& path) override;
  // An object URL of the stored file (a page's player cannot open a path of
  // this file system); a name that is not stored comes back as it is.
  std::string PlayableLocation(const std::string& path) const override;

  // Copies the persistent folder to IndexedDB now (or right after the copy
  // under way). True when `path` is below the persistent folder.
  bool PersistIfBelow(const std::string& path);

 protected:
  bool FlushFolder(const std::string& folder) override;

 private:
  std::string persistentFolder_;
};

// Whether the persistent folder was loaded from IndexedDB at start; empty, or
// why not (no IndexedDB: the files then last only as long as the page).
std::string PersistentFolderProblem();

// Copies to IndexedDB asked for and not yet finished; the last copy's error.
struct PersistState {
  int pending = 0;
  std::string lastError;
};
PersistState CurrentPersistState();

// The copies asked for so far; a file written before this was asked is
// covered by the copy that settles the ticket.
double PersistTicket();
enum class PersistOutcome { Pending, Copied, OverQuota, Failed };
// Pending until a copy started after `ticket` was asked has ended; OverQuota
// when the browser refused it for its storage quota (the file is then not
// stored, however the page's own file system looks).
PersistOutcome PersistOutcomeOf(double ticket);

}  // namespace plat::web
