/*
 * Implements storage with std::filesystem and standard file streams. Writes that may need a new
 * folder first make it through MakeParentFolder, then write through a stream, and then call
 * SyncFolder where a name in the folder has changed. Stream failures are reported through errno,
 * which is cleared before the stream work so that LastError cannot pick up an older error. Locks
 * are names in one set shared by the whole process: LockFile waits for a name, ClaimFile tries
 * once, and destroying the returned lock gives the name back.
 */
#include "engine/storage_headless.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/private_file.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

// The stream's failure as an error number: errno where the library set one.
int LastError() { return errno != 0 ? errno : EIO; }

// Lock files held in this process, by absolute name.
struct HeldNames {
  std::mutex mutex;
  std::condition_variable released;
  std::set<std::string> names;
};

// The set is built on first use, and the language makes that initialisation safe across threads.
HeldNames& Held() {
  static HeldNames held;
  return held;
}

// Gives one spelling per path, so that "x/../a.lock" and "a.lock" meet in the set as the same
// lock. The work is on the text only: symbolic links are not resolved. If no absolute path can be
// made, the path as given is normalised instead.
std::string LockName(const std::string& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

// Stands for a name that is already in the set: the creator inserts it under the mutex before
// constructing this, and the destructor takes it out. The lock file itself stays on disk.
class HeadlessLock : public HeldLock {
 public:
  explicit HeadlessLock(std::string name) : name_(std::move(name)) {}
  ~HeadlessLock() override {
    HeldNames& held = Held();
    {
      std::lock_guard<std::mutex> lock(held.mutex);
      held.names.erase(name_);
    }
    // Waiters for different names share this one condition, so all are woken; waking one might
    // pick a thread whose name is still taken.
    held.released.notify_all();
  }

 private:
  std::string name_;
};

// Makes the lock file when missing; true when it is there afterwards.
bool MakeLockFile(const std::string& path, std::string* error) {
  // Append mode creates a missing file and leaves the content of an existing one alone. Success is
  // judged by the file being there, so an existing file that cannot be opened for writing still
  // passes.
  errno = 0;
  { std::ofstream touch(path, std::ios::binary | std::ios::app); }
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return true;
  return StorageFailed(error, "cannot open " + path, LastError());
}

// Appends to one file and keeps its own count of the size, starting from what the caller measured.
// The count covers bytes the stream has accepted, which may still be in its buffer, so a write
// error can first show in FlushAndClose.
class HeadlessWriter : public StoredFileWriter {
 public:
  HeadlessWriter(std::string path, long long size) : path_(std::move(path)), size_(size) {
    out_.open(path_, std::ios::binary | std::ios::app);
  }
  bool IsOpen() const { return out_.is_open(); }
  long long Size() const override { return size_; }
  int Write(const char* data, size_t size) override {
    errno = 0;
    if (!out_.write(data, static_cast<std::streamsize>(size))) {
      const int err = LastError();
      std::error_code ec;
      // Part of the data may have been written before the failure, so the count is taken from the
      // file again. If that fails too, the old count stays.
      const std::uintmax_t there = fs::file_size(path_, ec);  // what reached the file
      if (!ec) size_ = static_cast<long long>(there);
      return err;
    }
    size_ += static_cast<long long>(size);
    return 0;
  }
  int Truncate() override {
    // Opening a stream that is already open fails, so it is closed first.
    out_.close();
    errno = 0;
    out_.open(path_, std::ios::binary | std::ios::trunc);
    if (!out_) return LastError();
    size_ = 0;
    return 0;
  }
  int FlushAndClose() override {
    errno = 0;
    out_.flush();
    // A full disk may show only when buffered bytes are written out, so the results of both the
    // flush and the close count.
    const bool ok = static_cast<bool>(out_);
    out_.close();
    return ok && !out_.fail() ? 0 : LastError();
  }

 private:
  std::string path_;
  std::ofstream out_;
  long long size_;
};

}  // namespace

bool HeadlessStorage::FileExists(const std::string& path) const {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool HeadlessStorage::DirectoryExists(const std::string& path) const {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool HeadlessStorage::CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  // Made one by one from the outermost missing one, each flushed into its parent.
  std::vector<fs::path> missing;
  std::error_code ec;
  // Walks up until something exists. With only "a" present, "a/b/c" collects "a/b/c" and "a/b",
  // and the reversed loop below then makes "a/b" first.
  for (fs::path p = fs::path(path).lexically_normal(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    // A root is its own parent, so without this stop a missing root would loop forever.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // create_directory also returns false when the folder is already there, as with "a/b/" after
    // "a/b" was made, or when another process was faster. Only a folder that is still absent is a
    // failure.
    if (!fs::create_directory(*it, ec) && !DirectoryExists(it->string())) return false;
    const fs::path parent = it->parent_path();
    SyncFolder(parent.empty() ? "." : parent.string());
  }
  return DirectoryExists(path);
}

bool HeadlessStorage::MakeParentFolder(const std::string& path, std::string* error) {
  const std::string parent = fs::path(path).parent_path().string();
  // An empty parent means the file lies in the current folder, so there is nothing to make.
  if (parent.empty() || DirectoryExists(parent) || CreateDirectories(parent)) return true;
  if (error) *error = "cannot create folder " + parent;
  return false;
}

bool HeadlessStorage::ReadyToWriteAtomically(const std::string& path, std::string* error) {
  if (!path.empty()) return MakeParentFolder(path, error);
  if (error) *error = "empty path";
  return false;
}

bool HeadlessStorage::FlushFolder(const std::string&) { return false; }

std::optional<std::string> HeadlessStorage::ReadTextFile(const std::string& path) const {
  if (!FileExists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string, not nullopt: copying no characters marks only the output
  // stream as failed, and that one is not tested.
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// Returns -1 for a missing file, a folder or an unreadable size, which keeps these apart from an
// empty file's 0.
long long HeadlessStorage::FileSizeOf(const std::string& path) const {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return -1;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<long long>(size);
}

bool HeadlessStorage::WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) {
  if (!ReadyToWriteAtomically(path, error)) return false;
  // The temporary file sits beside the target so that the rename stays within one folder. The old
  // content remains under the path until the rename replaces it.
  const std::string tmp = path + ".tmp";
  errno = 0;
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  if (!out) return StorageFailed(error, "cannot create " + tmp, LastError());
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing writes out what is still buffered, so the result is tested only afterwards.
  out.close();
  std::error_code ec;
  if (out.fail()) {
    // Saved before the cleanup, which may change errno.
    const int err = LastError();
    fs::remove(tmp, ec);
    return StorageFailed(error, "cannot write " + tmp, err);
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return StorageFailed(error, "cannot rename " + tmp + " to " + path, ec.value());
  }
  SyncFolder(fs::path(path).parent_path().string());
  return true;
}

bool HeadlessStorage::AppendLineDurable(const std::string& path, const std::string& line, std::string* error) {
  if (!MakeParentFolder(path, error)) return false;
  const bool existed = FileExists(path);
  // The length before the append is the point to cut back to if the write fails. It is -1 when an
  // existing file cannot be measured.
  const long long size = existed ? FileSizeOf(path) : 0;
  char last = '\n';
  if (size > 0) {
    std::ifstream in(path, std::ios::binary);
    // Reads the final byte, at offset 9 in a 10-byte file, for LineToAppend. A byte that cannot be
    // read counts as a line end, like an empty file.
    if (!in.seekg(size - 1).get(last)) last = '\n';
  }
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return StorageFailed(error, "cannot open " + path, LastError());
  const std::string text = LineToAppend(line, last);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (out.fail()) {
    const int err = LastError();
    std::error_code ec;
    // Removes a partly written line. With an unknown old length there is nothing to cut back to,
    // so the file is left as it is.
    if (size >= 0) fs::resize_file(path, static_cast<std::uintmax_t>(size), ec);
    return StorageFailed(error, "cannot write " + path, err);
  }
  if (!existed) SyncFolder(fs::path(path).parent_path().string());
  return true;
}

bool HeadlessStorage::DeleteFile(const std::string& path) {
  std::error_code ec;
  // Looks at a link itself, so a dangling link can be deleted too. Folders are refused here
  // because fs::remove would delete an empty one.
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  return fs::remove(path, ec) && !ec;
}

// Returns 0 on success, otherwise the system's error number. An existing file at the target is
// replaced.
int HeadlessStorage::RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return ec.value();
}

int HeadlessStorage::RenameFileNoReplace(const std::string& from, const std::string& to) {
  std::error_code ec;
  // A dangling link also counts as a taken name, since the link is not followed.
  if (fs::exists(fs::symlink_status(to, ec))) return EEXIST;
  if (const int err = RenameFile(from, to)) return err;
  SyncFolder(fs::path(to).parent_path().string());
  return 0;
}

std::vector<std::string> HeadlessStorage::ListFiles(const std::string& dir) const {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<StoredFileAge> HeadlessStorage::ListFilesBelow(const std::string& folder) const {
  std::vector<StoredFileAge> files;
  std::error_code ec;
  // Read once, so the ages in one listing share the same reference moment. They are in seconds: a
  // file written a minute and a half earlier gets 90.0.
  const auto now = fs::file_time_type::clock::now();
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const auto written = it->last_write_time(ec);
    // A file whose time cannot be read counts as just written.
    const double age = ec ? 0.0 : std::chrono::duration<double>(now - written).count();
    files.push_back({it->path().string(), age});
    ec.clear();
  }
  return files;
}

std::optional<long long> HeadlessStorage::FreeMegabytes(const std::string& path) const {
  std::error_code ec;
  // An absolute path lets the walk upwards end at a root; a relative one would run out into an
  // empty path.
  fs::path p = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
  if (ec) return std::nullopt;
  // A folder that is about to be created lives on its nearest existing ancestor.
  while (!fs::exists(p, ec)) {
    fs::path up = p.parent_path();
    if (up == p) return std::nullopt;
    p = up;
  }
  const fs::space_info space = fs::space(p, ec);
  if (ec) return std::nullopt;
  // Whole units of 1048576 bytes, rounded down: 1572864 available bytes give 1.
  return static_cast<long long>(space.available / 1048576ULL);
}

std::unique_ptr<StoredFileWriter> HeadlessStorage::OpenForWriting(const std::string& path, bool truncate,
                                                                  int* errorNumber) {
  errno = 0;
  if (truncate) {
    // Empties the file through a stream of its own, which closes at the end of this block before
    // the writer opens the file for appending.
    std::ofstream empty(path, std::ios::binary | std::ios::trunc);
    if (!empty) {
      *errorNumber = LastError();
      return nullptr;
    }
  }
  // A file that does not exist yet measures -1 and counts as 0; the writer's open creates it.
  const long long size = std::max(FileSizeOf(path), 0LL);
  auto writer = std::make_unique<HeadlessWriter>(path, size);
  if (!writer->IsOpen()) {
    *errorNumber = LastError();
    return nullptr;
  }
  return writer;
}

std::unique_ptr<HeldLock> HeadlessStorage::LockFile(const std::string& path, std::string* error) {
  if (!MakeLockFile(path, error)) return nullptr;
  const std::string name = LockName(path);
  HeldNames& held = Held();
  std::unique_lock<std::mutex> lock(held.mutex);
  // The wait gives up the mutex and holds it again on return, so no other thread can take the name
  // before the insert. A thread that already holds this name would wait forever.
  held.released.wait(lock, [&] { return held.names.count(name) == 0; });
  held.names.insert(name);
  return std::make_unique<HeadlessLock>(name);
}

LockClaim HeadlessStorage::ClaimFile(const std::string& path) {
  LockClaim claim;
  // A folder that cannot be written may still hold the file: a lock needs no writing.
  if (!MakeLockFile(path, &claim.error) && !FileExists(path)) return claim;
  // The file may exist although making it failed, so the message from that attempt is dropped.
  claim.error.clear();
  const std::string name = LockName(path);
  HeldNames& held = Held();
  std::lock_guard<std::mutex> lock(held.mutex);
  // The insert tests and takes the name in one step; false in second means that it was already
  // held.
  if (!held.names.insert(name).second) {
    claim.heldElsewhere = true;
    claim.error = path + " is held by another process";
    return claim;
  }
  claim.lock = std::make_unique<HeadlessLock>(name);
  return claim;
}

std::optional<std::string> HeadlessStorage::ReadPrivateFile(const std::string& path, long long maxBytes,
                                                            std::string* why) {
  auto fail = [why](const std::string& reason) { return eng::RefusePrivateFile(why, reason); };
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    // A missing file may be reported by its status alone, without an error code, so one is
    // supplied for the message.
    const std::error_code cause = ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
    return fail(path + " cannot be opened (" + cause.message() + ")");
  }
  if (!fs::is_regular_file(st)) return fail(path + " is not a regular file");
  // Who owns the file the standard library cannot tell: only the permissions are checked.
  const auto others = fs::perms::group_all | fs::perms::others_all;
  // One bit for group or others is enough to refuse: mode 0600 passes, 0640 does not.
  if ((st.permissions() & others) != fs::perms::none)
    return fail(OpenToOthersProblem(path, static_cast<unsigned>(st.permissions())));
  // Tested before reading, so an oversized file is not loaded. The text is measured again
  // afterwards because the file may grow in between. Exactly maxBytes is allowed.
  if (FileSizeOf(path) > maxBytes) return fail(TooLongProblem(path, maxBytes));
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) return fail(path + " cannot be read");
  if (static_cast<long long>(text->size()) > maxBytes) return fail(TooLongProblem(path, maxBytes));
  return text;
}

}  // namespace eng
