#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class StoredFileWriter;

// What identifies the server's copy of a file being downloaded, so that a cut
// download can be continued only against the same copy.
struct PartValidator {
  std::string url;
  std::string etag;          // a strong entity tag, quotes included; empty when none
  std::string lastModified;  // the Last-Modified date; used when there is no entity tag

  bool Empty() const { return etag.empty() && lastModified.empty(); }
  // The value for If-Range.
  const std::string& IfRange() const { return etag.empty() ? lastModified : etag; }
  bool operator==(const PartValidator&) const = default;
};

// target + ".part" and target + ".part.meta".
std::string PartPathOf(const std::string& target);
std::string PartMetaPathOf(const std::string& target);

// Removes the partial downloads under `folder` (at any depth) that no later
// download will continue: those whose target `wanted` refuses, and those not
// written for `maxAgeSeconds`. Returns their targets.
std::vector<std::string> RemoveStaleParts(const std::string& folder,
                                          const std::function<bool(const std::string& target)>& wanted,
                                          double maxAgeSeconds);

// A file being downloaded: written beside its target as target + ".part" and
// stored over the target only by Commit, so the target is never a truncated
// file. Beside the ".part" a small ".part.meta" may hold the validator of the
// server's copy, so that a later run continues the download instead of
// starting again. Destroyed without a commit or Keep, it removes both.
//
// Not thread-safe; one thread writes. Remove may be called by another thread
// than the writer's when the caller serialises it with Open, WriteMeta and
// Commit: it only removes the names, the open file stays the writer's.
class PartFile {
 public:
  explicit PartFile(std::string target);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  const std::string& Target() const { return target_; }
  const std::string& PartPath() const { return part_; }
  const std::string& MetaPath() const { return meta_; }

  // Creates the parent folders and an empty ".part" (replacing a stale one
  // and its validator).
  bool Open(std::string* error);
  // Opens the ".part" left by an earlier download to write after what it
  // holds; Size() tells how much that is (0 when there was none).
  bool OpenToResume(std::string* error);
  // Bytes in the ".part": where the next write goes.
  long long Size() const { return size_; }
  // The validator stored beside the ".part"; nullopt when none is readable.
  std::optional<PartValidator> ReadMeta() const;
  // Stores the validator beside the ".part", atomically.
  bool WriteMeta(const PartValidator& validator, std::string* error);
  // Empties the ".part" and drops its validator: the download starts again.
  bool Restart(std::string* error);

  // Appends. A storage that can may hand the data to the disk as it comes,
  // so that the final flush is short.
  bool Write(const char* data, size_t size, std::string* error);

  // Flushes the data to disk and closes the file; blocks until the disk has it.
  bool Flush(std::string* error);
  // After Flush: renames the ".part" over the target, flushes the target's
  // folder so that the new name survives a power cut, and drops the validator.
  // On failure the ".part" is removed, the target untouched, *error says why.
  bool Commit(std::string* error);
  // Closes and leaves the ".part" and its validator for a later resume.
  void Keep();
  // Removes the ".part" and its validator when they are ours; never touches
  // the target. The open file is closed by the destructor, Keep or Flush.
  void Remove();
  // Closes the open file (leaving the names as they are).
  void Close();
  // The errno of the last failed Open, Write, Restart, Flush or Commit; 0 when none failed.
  int ErrorNumber() const { return errorNumber_; }

 private:
  bool OpenFile(bool truncate, std::string* error);
  // Keeps `err` and says `what` failed; returns false.
  bool Failed(const std::string& what, int err, std::string* error);

  std::string target_;
  std::string part_;
  std::string meta_;
  std::unique_ptr<StoredFileWriter> file_;  // open from Open or OpenToResume until Flush or Close
  bool owned_ = false;                      // the ".part" on disk is ours to remove
  bool flushed_ = false;
  int errorNumber_ = 0;
  long long size_ = 0;
};

}  // namespace eng
