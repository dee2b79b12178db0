#include "platform/web/web_storage.h"

#include <emscripten.h>

#include <cerrno>

#include "platform/web/web_services_js.h"
#include "platform/web/web_storage_estimate.h"

// clang-format off
// One copy to IndexedDB at a time; asking during one runs one more after it.
// Every ask is numbered: a copy started after ask N covers it, and `covered`
// and `quota` tell a waiting writer whether its file reached IndexedDB.
EM_JS(void, WebPersistNow, (), {
  var s = Module.aed360Persist || (Module.aed360Persist = {running: false, again: false, pending: 0, error: "",
                                                           asked: 0, covered: 0, quota: false});
  if (typeof IDBFS === "undefined" || Module.aed360PersistentProblem) return;
  s.pending++;
  s.asked++;
  if (s.running) { s.again = true; return; }
  // A commit refused for the quota aborts the copy's transaction, and the
  // file system's copy then never calls back: the abort (it reaches the
  // database) ends the copy instead.
  for (var key in IDBFS.dbs) {
    var db = IDBFS.dbs[key];
    if (db.aed360Watched) continue;
    db.aed360Watched = true;
    db.addEventListener("abort", function(e) {
      if (s.end) s.end(e.target && e.target.error ? e.target.error : new Error("the copy was aborted"));
    });
  }
  var run = function() {
    s.running = true;
    s.again = false;
    var asked = s.pending;
    var upTo = s.asked;
    var ended = false;
    s.end = function(err) {
      if (ended) return;
      ended = true;
      s.end = null;
      s.error = err ? String(err) : "";
      var name = err && err.name ? String(err.name) : "";
      s.quota = !!err && (name === "QuotaExceededError" || /quota/i.test(s.error));
      s.covered = upTo;
      s.pending -= asked;
      s.running = false;
      // What is stored changed the usage: the next free-space question asks the browser again.
      if (Module.aed360Estimate) Module.aed360Estimate.askedAt = 0;
      if (s.again) run();
    };
    FS.syncfs(false, s.end);
  };
  run();
});

EM_JS(int, WebPersistPending, (), { return Module.aed360Persist ? Module.aed360Persist.pending : 0; });

EM_JS(double, WebPersistAsked, (), { return Module.aed360Persist ? Module.aed360Persist.asked : 0; });

// -1 not yet copied, 0 copied, 1 refused for the quota, 2 failed otherwise.
EM_JS(int, WebPersistOutcome, (double ticket), {
  var s = Module.aed360Persist;
  if (!s) return 0;  // nothing was ever copied: nothing to wait for
  if (s.covered < ticket) return !s.running && !s.again && s.pending === 0 ? 0 : -1;
  if (!s.error) return 0;
  return s.quota ? 1 : 2;
});

EM_JS(int, WebPersistError, (), {
  var text = Module.aed360Persist ? Module.aed360Persist.error : "";
  Module.aed360Scratch = text;
  return lengthBytesUTF8(text);
});

EM_JS(int, WebPersistentProblem, (), {
  var text = Module.aed360PersistentProblem || "";
  Module.aed360Scratch = text;
  return lengthBytesUTF8(text);
});

// A lease per lock name, renewed by this tab while it holds it; another tab's
// lease counts until it has not been renewed for a few seconds (a closed or
// crashed tab frees the lock soon). 1: claimed, 0: another tab holds it,
// -1: the browser keeps no localStorage (nothing to share between tabs).
EM_JS(int, WebClaimLease, (const char* name), {
  var key = "aed360.lock:" + UTF8ToString(name);
  var l = Module.aed360Leases;
  if (!l) {
    l = Module.aed360Leases = {
      tab: String(Date.now()) + "-" + String(Math.random()).slice(2),
      held: {},
      renew: function() {
        for (var k in l.held) {
          try { localStorage.setItem(k, l.tab + " " + Date.now()); } catch (e) {}
        }
      }
    };
    setInterval(l.renew, 1000);
    addEventListener("pagehide", function() {
      for (var k in l.held) {
        try { if ((localStorage.getItem(k) || "").split(" ")[0] === l.tab) localStorage.removeItem(k); } catch (e) {}
      }
    });
  }
  try {
    var now = Date.now();
    var parts = (localStorage.getItem(key) || "").split(" ");
    var beat = Number(parts[1]);
    if (parts[0] && parts[0] !== l.tab && isFinite(beat) && now - beat < 4000) return 0;
    localStorage.setItem(key, l.tab + " " + now);
    l.held[key] = true;
    return 1;
  } catch (e) {
    return -1;
  }
});

// The folder's Web Lock (see web_storage_mount.js): 1 held by this tab, 0
// held by another (asked again for a later claim), -1 no Web Locks here.
EM_JS(int, WebFolderLock, (), {
  var state = Module.aed360FolderLock;
  if (state === "held") return 1;
  if (state !== "elsewhere") return -1;
  if (Module.aed360AskFolderLock && !Module.aed360FolderAsking) {
    Module.aed360FolderAsking = true;
    Module.aed360AskFolderLock(false, function(now) {
      Module.aed360FolderAsking = false;
      if (now === "held") Module.aed360FolderLock = "held";
    });
  }
  return 0;
});

// An object URL of a stored file for the page's player, one per path and
// made again once the file has changed; the old one is revoked. -1 when
// there is no such file.
EM_JS(int, WebObjectUrlOf, (const char* name), {
  var path = UTF8ToString(name);
  var urls = Module.aed360ObjectUrls || (Module.aed360ObjectUrls = {});
  var node = null;
  try { node = FS.lookupPath(path, {follow: true}).node; } catch (e) {}
  var old = urls[path];
  if (!node || !FS.isFile(node.mode)) {
    if (old) { URL.revokeObjectURL(old.url); delete urls[path]; }
    return -1;
  }
  var stamp = String(node.timestamp) + ":" + String(node.usedBytes);
  if (!old || old.node !== node || old.stamp !== stamp) {
    if (old) URL.revokeObjectURL(old.url);
    var bytes = node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
    old = urls[path] = {node: node, stamp: stamp, url: URL.createObjectURL(new Blob([bytes]))};
  }
  Module.aed360Scratch = old.url;
  return lengthBytesUTF8(old.url);
});

EM_JS(void, WebForgetObjectUrl, (const char* name), {
  var path = UTF8ToString(name);
  var urls = Module.aed360ObjectUrls;
  if (!urls || !urls[path]) return;
  URL.revokeObjectURL(urls[path].url);
  delete urls[path];
});

EM_JS(void, WebReleaseLease, (const char* name), {
  var key = "aed360.lock:" + UTF8ToString(name);
  var l = Module.aed360Leases;
  if (!l || !l.held[key]) return;
  delete l.held[key];
  try { if ((localStorage.getItem(key) || "").split(" ")[0] === l.tab) localStorage.removeItem(key); } catch (e) {}
});
// clang-format on

namespace plat::web {
namespace {

// The in-page lock, and the lease that keeps other tabs out while it is held.
class TabLock : public eng::HeldLock {
 public:
  TabLock(std::unique_ptr<eng::HeldLock> inPage, std::string name)
      : inPage_(std::move(inPage)), name_(std::move(name)) {}
  ~TabLock() override { WebReleaseLease(name_.c_str()); }

 private:
  std::unique_ptr<eng::HeldLock> inPage_;
  std::string name_;
};

// Hands what was written to IndexedDB once the file is closed.
class PersistingWriter : public eng::StoredFileWriter {
 public:
  PersistingWriter(std::unique_ptr<eng::StoredFileWriter> file, WebStorage& storage, std::string path)
      : file_(std::move(file)), storage_(storage), path_(std::move(path)) {}
  long long Size() const override { return file_->Size(); }
  int Write(const char* data, size_t size) override { return file_->Write(data, size); }
  int Truncate() override { return file_->Truncate(); }
  int FlushAndClose() override {
    const int err = file_->FlushAndClose();
    storage_.PersistIfBelow(path_);
    return err;
  }

 private:
  std::unique_ptr<eng::StoredFileWriter> file_;
  WebStorage& storage_;
  std::string path_;
};

}  // namespace

bool IsBelowFolder(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || path[folder.size()] == '/' || folder.back() == '/';
}

const std::string& PersistentFolder() {
  static const std::string folder = "/persistent";  // as web_storage_mount.js mounts it
  return folder;
}

std::string PersistentFolderProblem() { return TakeScratchText(WebPersistentProblem()).value_or(""); }

PersistState CurrentPersistState() {
  PersistState state;
  state.pending = WebPersistPending();
  state.lastError = TakeScratchText(WebPersistError()).value_or("");
  return state;
}

double PersistTicket() { return WebPersistAsked(); }

PersistOutcome PersistOutcomeOf(double ticket) {
  switch (WebPersistOutcome(ticket)) {
    case 0: return PersistOutcome::Copied;
    case 1: return PersistOutcome::OverQuota;
    case 2: return PersistOutcome::Failed;
    default: return PersistOutcome::Pending;
  }
}

WebStorage::WebStorage(std::string persistentFolder) : persistentFolder_(std::move(persistentFolder)) {}

bool WebStorage::PersistIfBelow(const std::string& path) {
  if (!IsBelowFolder(path, persistentFolder_)) return false;
  WebPersistNow();
  return true;
}

bool WebStorage::FlushFolder(const std::string& folder) {
  // The copy finishes later: the folder is not on disk yet when this returns.
  PersistIfBelow(folder);
  return false;
}

bool WebStorage::CreateDirectories(const std::string& path) {
  // Asked for often, mostly of folders already there: only a new one is copied.
  if (DirectoryExists(path)) return true;
  const bool made = HeadlessStorage::CreateDirectories(path);
  PersistIfBelow(path);
  return made;
}

bool WebStorage::WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) {
  const bool written = HeadlessStorage::WriteTextFileAtomic(path, text, error);
  PersistIfBelow(path);
  return written;
}

bool WebStorage::AppendLineDurable(const std::string& path, const std::string& line, std::string* error) {
  const bool written = HeadlessStorage::AppendLineDurable(path, line, error);
  PersistIfBelow(path);
  return written;
}

std::string WebStorage::PlayableLocation(const std::string& path) const {
  // An address, or a name no longer stored, comes back as it is: the player
  // then reports it as it reports any video it cannot open.
  return TakeScratchText(WebObjectUrlOf(path.c_str())).value_or(path);
}

bool WebStorage::DeleteFile(const std::string& path) {
  const bool deleted = HeadlessStorage::DeleteFile(path);
  if (deleted) WebForgetObjectUrl(path.c_str());
  if (deleted) PersistIfBelow(path);
  return deleted;
}

int WebStorage::RenameFile(const std::string& from, const std::string& to) {
  const int err = HeadlessStorage::RenameFile(from, to);
  WebForgetObjectUrl(from.c_str());
  if (!PersistIfBelow(to)) PersistIfBelow(from);
  return err;
}

int WebStorage::RenameFileNoReplace(const std::string& from, const std::string& to) {
  const int err = HeadlessStorage::RenameFileNoReplace(from, to);
  WebForgetObjectUrl(from.c_str());
  if (!PersistIfBelow(to)) PersistIfBelow(from);
  return err;
}

std::optional<long long> WebStorage::FreeMegabytes(const std::string&) const {
  // The file system's own answer is a fixed number whatever is stored.
  const StorageEstimate estimate = CurrentStorageEstimate();
  if (estimate.state != StorageEstimate::State::Known) return std::nullopt;
  return estimate.megabytes;
}

std::unique_ptr<eng::StoredFileWriter> WebStorage::OpenForWriting(const std::string& path, bool truncate,
                                                                  int* errorNumber) {
  std::unique_ptr<eng::StoredFileWriter> file = HeadlessStorage::OpenForWriting(path, truncate, errorNumber);
  if (!file || !IsBelowFolder(path, persistentFolder_)) return file;
  return std::make_unique<PersistingWriter>(std::move(file), *this, path);
}

std::unique_ptr<eng::HeldLock> WebStorage::LockFile(const std::string& path, std::string* error) {
  eng::LockClaim claim = ClaimFile(path);
  if (claim.lock) return std::move(claim.lock);
  if (error) *error = claim.heldElsewhere ? path + " is held elsewhere and a page cannot wait for it" : claim.error;
  return nullptr;
}

eng::LockClaim WebStorage::ClaimFile(const std::string& path) {
  eng::LockClaim claim = HeadlessStorage::ClaimFile(path);
  if (!claim.lock) return claim;
  // Below the data folder the tab's Web Lock answers for the other tabs.
  const int folderLock = IsBelowFolder(path, persistentFolder_) ? WebFolderLock() : -1;
  if (folderLock == 1) return claim;
  if (folderLock == 0) {
    eng::LockClaim refused;
    refused.heldElsewhere = true;
    refused.error = path + " is held by another tab of this browser";
    return refused;
  }
  const int lease = WebClaimLease(path.c_str());
  if (lease == 0) {
    eng::LockClaim refused;
    refused.heldElsewhere = true;
    refused.error = path + " is held by another tab of this browser";
    return refused;
  }
  // Without localStorage no other tab can be seen: the page's own lock is all there is.
  if (lease < 0) return claim;
  claim.lock = std::make_unique<TabLock>(std::move(claim.lock), path);
  return claim;
}

}  // namespace plat::web
