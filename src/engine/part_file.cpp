/*
 * Writes a download to a side file next to its target and renames it into place once complete. The
 * calls run open, Write, Flush, Commit; Keep instead leaves the data for a later OpenToResume. A
 * small text file beside it records the URL and validators the bytes belong to. While the object
 * owns the side files, its destructor deletes them, and both Commit and Keep end that ownership.
 */
#include "engine/part_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/files.h"
#include "engine/storage.h"

namespace eng {
namespace {

constexpr const char* kMetaHeader = "aed360 part 1";

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

std::string PartPathOf(const std::string& target) { return target + ".part"; }
std::string PartMetaPathOf(const std::string& target) { return target + ".part.meta"; }

namespace {

// The target of a partial download's file: NAME.part, NAME.part.meta and the
// meta's temporary; empty for any other file.
std::string PartTargetOf(const std::string& path) {
  // Only the end of the name is compared, so "a.mp4.part.meta" fails the first suffix, matches the
  // second and gives "a.mp4".
  for (const char* suffix : {".part", ".part.meta", ".part.meta.tmp"}) {
    const std::string_view end(suffix);
    if (path.size() > end.size() && std::string_view(path).ends_with(end))
      return path.substr(0, path.size() - end.size());
  }
  return {};
}

}  // namespace

std::vector<std::string> RemoveStaleParts(const std::string& folder,
                                          const std::function<bool(const std::string& target)>& wanted,
                                          double maxAgeSeconds) {
  std::vector<std::string> stale;
  for (const StoredFileAge& file : CurrentStorage().ListFilesBelow(folder)) {
    const std::string target = PartTargetOf(file.path);
    // One file that is too old condemns the whole set, even if its companions are newer.
    if (!target.empty() && (file.secondsSinceWritten > maxAgeSeconds || !wanted(target))) stale.push_back(target);
  }
  std::sort(stale.begin(), stale.end());
  // A target can be listed once for each of its files; sorting has put the repeats side by side,
  // as unique requires.
  stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
  for (const std::string& target : stale)
    for (const std::string& path : {PartPathOf(target), PartMetaPathOf(target), PartMetaPathOf(target) + ".tmp"})
      DeleteFile(path);
  return stale;
}

PartFile::PartFile(std::string target)
    : target_(std::move(target)), part_(PartPathOf(target_)), meta_(PartMetaPathOf(target_)) {}

PartFile::~PartFile() {
  Close();
  Remove();
}

// Ownership is taken only after the open succeeds, so a failed open does not lead the destructor
// to delete files already there. When resuming, size_ starts at the length already stored.
bool PartFile::OpenFile(bool truncate, std::string* error) {
  const std::string parent = std::filesystem::path(target_).parent_path().string();
  if (!parent.empty()) CreateDirectories(parent);
  int err = 0;
  file_ = CurrentStorage().OpenForWriting(part_, truncate, &err);
  if (!file_) return Failed("cannot write " + part_, err, error);
  owned_ = true;
  size_ = file_->Size();
  return true;
}

bool PartFile::Failed(const std::string& what, int err, std::string* error) {
  errorNumber_ = err;
  if (error) *error = what + ": " + ErrnoText(err);
  return false;
}

bool PartFile::Open(std::string* error) {
  // The old validators go before the data is emptied, so they cannot end up describing new bytes.
  DeleteFile(meta_);
  return OpenFile(true, error);
}

bool PartFile::OpenToResume(std::string* error) { return OpenFile(false, error); }

// Any malformed line or unknown key rejects the whole record, and so does a missing URL or a lack
// of validators.
std::optional<PartValidator> PartFile::ReadMeta() const {
  const std::optional<std::string> text = ReadTextFile(meta_);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  std::string line;
  if (!std::getline(in, line) || line != kMetaHeader) return std::nullopt;
  PartValidator v;
  while (std::getline(in, line)) {
    // Only the first space separates, so a value may contain spaces itself.
    const size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, space);
    std::string value = line.substr(space + 1);
    if (key == "url")
      v.url = std::move(value);
    else if (key == "etag")
      v.etag = std::move(value);
    else if (key == "last-modified")
      v.lastModified = std::move(value);
    else
      return std::nullopt;
  }
  if (v.url.empty() || v.Empty()) return std::nullopt;
  return v;
}

bool PartFile::WriteMeta(const PartValidator& v, std::string* error) {
  // One value a line: a value holding a line break cannot be stored.
  for (const std::string* s : {&v.url, &v.etag, &v.lastModified})
    if (s->find_first_of("\r\n") != std::string::npos) {
      if (error) *error = "validator holds a line break";
      return false;
    }
  std::string text = std::string(kMetaHeader) + "\nurl " + v.url + "\n";
  if (!v.etag.empty()) text += "etag " + v.etag + "\n";
  if (!v.lastModified.empty()) text += "last-modified " + v.lastModified + "\n";
  return WriteTextFileAtomic(meta_, text, error);
}

bool PartFile::Restart(std::string* error) {
  DeleteFile(meta_);
  // With no open file the error is EBADF, which takes the same path as a failed truncation.
  const int err = file_ ? file_->Truncate() : EBADF;
  if (err != 0) return Failed("cannot write " + part_, err, error);
  size_ = 0;
  return true;
}

bool PartFile::Write(const char* data, size_t size, std::string* error) {
  const int err = file_ ? file_->Write(data, size) : EBADF;
  // The size is read back even after a failed write, as some of the bytes may have been stored.
  if (file_) size_ = file_->Size();
  return err == 0 || Failed("cannot write " + part_, err, error);
}

bool PartFile::Flush(std::string* error) {
  if (!file_) {
    if (error) *error = "cannot store " + part_ + ": not open";
    return false;
  }
  const int err = file_->FlushAndClose();
  // The handle is dropped whether or not flushing worked, so a failed Flush cannot be retried on
  // it, and flushed_ stays unset to block Commit.
  file_.reset();
  if (err != 0) return Failed("cannot store " + part_, err, error);
  flushed_ = true;
  return true;
}

bool PartFile::Commit(std::string* error) {
  // Renaming unflushed data could put an incomplete file under the final name after a crash.
  if (!owned_ || !flushed_) {
    if (error) *error = owned_ ? "not flushed" : "discarded";
    return false;
  }
  if (const int err = CurrentStorage().RenameFile(part_, target_)) {
    Failed("cannot store " + target_, err, error);
    // A failed rename discards the download, so Commit cannot be tried again.
    Remove();
    return false;
  }
  // From here the data belongs to the target name and the destructor must leave it alone.
  owned_ = false;
  DeleteFile(meta_);
  // The data is on disk; the new name is only once its folder is.
  SyncFolder(std::filesystem::path(target_).parent_path().string());
  return true;
}

// Both side files stay on disk, and a later Commit on this object is refused as "discarded".
void PartFile::Keep() {
  Close();
  owned_ = false;
}

// Does nothing once ownership has ended, which makes it harmless in the destructor after Commit or
// Keep.
void PartFile::Remove() {
  if (!owned_) return;
  DeleteFile(part_);
  DeleteFile(meta_);
  owned_ = false;
}

void PartFile::Close() { file_.reset(); }

}  // namespace eng
