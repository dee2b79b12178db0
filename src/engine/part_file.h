#pragma once
#include <memory>
#include <string>

namespace eng {

// A file being downloaded: written beside its target as target + ".part" and
// stored over the target only by Commit, so the target is never a truncated
// file. Destroyed without a commit, it removes the ".part".
class PartFile {
 public:
  explicit PartFile(std::string target);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  const std::string& Target() const { return target_; }
  const std::string& PartPath() const { return part_; }

  // Creates the parent folders and an empty ".part" (replacing a stale one).
  bool Open(std::string* error);
  bool Write(const char* data, size_t size, std::string* error);

  // Flushes the data to disk and closes the file on a worker thread: a large
  // file's flush takes long, and the main thread must not wait for the disk.
  void BeginSync();
  bool SyncDone() const;
  // After SyncDone: renames the ".part" over the target. On failure (the flush
  // or the rename) the ".part" is removed, the target untouched, *error says why.
  bool Commit(std::string* error);
  // Removes the ".part"; never touches the target.
  void Discard();
  // The errno of the last failed Open, Write or Commit; 0 when none failed.
  int ErrorNumber() const { return errorNumber_; }

 private:
  struct SyncState;
  std::string target_;
  std::string part_;
  int fd_ = -1;
  bool owned_ = false;  // the ".part" on disk is ours to remove
  int errorNumber_ = 0;
  std::shared_ptr<SyncState> sync_;
};

}  // namespace eng
