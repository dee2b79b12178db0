#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// A file open for writing after what it holds, from the storage that opened
// it. Closed when destroyed. Failures return the error number (errno values,
// std::generic_category); 0 is success.
class StoredFileWriter {
 public:
  virtual ~StoredFileWriter() = default;
  // Bytes in the file: where the next write goes.
  virtual long long Size() const = 0;
  // Appends; on failure Size() still counts what reached the file.
  virtual int Write(const char* data, size_t size) = 0;
  // Empties the file; the next write goes to its start.
  virtual int Truncate() = 0;
  // Hands everything written to the disk, blocks until the disk has it, and closes.
  virtual int FlushAndClose() = 0;
};

// A lock held for the object's lifetime.
class HeldLock {
 public:
  virtual ~HeldLock() = default;
};

// What a claim without waiting found: the lock when it was free; otherwise
// whether another holder has it (and its process id as the file says, 0 when
// none) or *error's reason.
struct LockClaim {
  std::unique_ptr<HeldLock> lock;
  bool heldElsewhere = false;
  long holderPid = 0;
  std::string error;
};

// A regular file somewhere below a folder, with the seconds since it was last written.
struct StoredFileAge {
  std::string path;
  double secondsSinceWritten = 0;
};

// The storage of the process: where content, records, catalogues and
// preferences live. A stored file is named by a path, "/"-separated, as the
// data folders give it; a back end maps that name onto what it stores. A
// video player opens PlayableLocation(name), never the name itself, so a
// back end whose stored videos are not paths can still hand them to its
// player. None of the operations throws: failures come back as false, an
// empty result or std::nullopt, with *error (when given) saying why. Every
// operation may be called from any thread.
class Storage {
 public:
  virtual ~Storage() = default;

  virtual bool FileExists(const std::string& path) const = 0;  // a regular file (links followed)
  virtual bool DirectoryExists(const std::string& path) const = 0;
  // True when the folder exists afterwards (also when it already did). Each
  // folder made is flushed into its parent's entries, so a power cut keeps it.
  virtual bool CreateDirectories(const std::string& path) = 0;

  // Flushes the folder's entry list to disk: a name a rename or a new file
  // put there survives a power cut only then. Best effort; false when it did
  // not happen. Tells the observer of ObserveFolderSyncs (engine/files.h) either way.
  bool SyncFolder(const std::string& folder);

  virtual std::optional<std::string> ReadTextFile(const std::string& path) const = 0;
  // Bytes in the regular file; -1 when there is none. Cheap enough to watch a
  // file for growth every frame.
  virtual long long FileSizeOf(const std::string& path) const = 0;
  // Readers see the old contents or the new, never a torn file; the parent
  // folder is made when missing. On failure the target is untouched and no
  // temporary stays.
  virtual bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) = 0;
  // Appends `line` and a newline (the file and its folder made when missing),
  // on disk before it returns. A last line torn before (no newline at its end)
  // gets a newline first; a write that fails part-way is cut off again: the
  // file holds whole lines only.
  virtual bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error) = 0;
  // True when a file (not a folder) was removed.
  virtual bool DeleteFile(const std::string& path) = 0;
  // Replaces `to` when it exists. 0, or the error number.
  virtual int RenameFile(const std::string& from, const std::string& to) = 0;
  // Never replaces anything at `to`: an existing `to` fails with EEXIST. The
  // new name is flushed into its folder. 0, or the error number.
  virtual int RenameFileNoReplace(const std::string& from, const std::string& to) = 0;
  // Names (not paths) of the regular files directly in dir, sorted; empty when dir cannot be read.
  virtual std::vector<std::string> ListFiles(const std::string& dir) const = 0;
  // The regular files at any depth below folder.
  virtual std::vector<StoredFileAge> ListFilesBelow(const std::string& folder) const = 0;
  // Whole megabytes available to an unprivileged user where path is (or
  // would be made: its nearest existing ancestor); nullopt when it cannot be asked.
  virtual std::optional<long long> FreeMegabytes(const std::string& path) const = 0;

  // Opens the file (made when missing; emptied first with truncate) to write
  // after what it holds; null with *errorNumber set on failure.
  virtual std::unique_ptr<StoredFileWriter> OpenForWriting(const std::string& path, bool truncate,
                                                           int* errorNumber) = 0;
  // Waits for an exclusive lock on the lock file at path (made when missing,
  // its folder not). Holders in other processes, and other holders in this
  // one, wait for one another; the lock goes with the process. Null with
  // *error on failure.
  virtual std::unique_ptr<HeldLock> LockFile(const std::string& path, std::string* error) = 0;
  // The same lock taken without waiting; when it is taken, this process's id
  // is written into the file for the next claimant's message. A file that
  // can only be read still takes the lock.
  virtual LockClaim ClaimFile(const std::string& path) = 0;
  // The text of a file holding a secret, read only when no one but its owner
  // may read or change it (see engine/private_file.h).
  virtual std::optional<std::string> ReadPrivateFile(const std::string& path, long long maxBytes, std::string* why) = 0;
  // What a video player opens to play the stored file `path`; on a file
  // system the path itself. An address that is no stored file comes back as it is.
  virtual std::string PlayableLocation(const std::string& path) const { return path; }

 protected:
  // The flush of SyncFolder.
  virtual bool FlushFolder(const std::string& folder) = 0;
};

// The process's storage slot. It starts with HeadlessStorage; Install
// replaces it (an empty pointer puts the headless one back) and returns the
// one it replaced. The slot is the process's, not an engine's: files are read
// before an engine exists and written from worker threads. Install before
// other threads touch files.
// What AppendLineDurable writes after a file whose last byte is `lastByte`
// ('\n' for an empty one): the line and its newline, after a newline that
// closes a torn last line.
std::string LineToAppend(const std::string& line, char lastByte);

// "<what>: <the error number's text>" into *error when given; returns false.
bool StorageFailed(std::string* error, const std::string& what, int errorNumber);

std::unique_ptr<Storage> InstallStorage(std::unique_ptr<Storage> storage);
Storage& CurrentStorage();

}  // namespace eng
