#include "engine/part_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <sstream>
#include <system_error>

#include "engine/files.h"

namespace eng {
namespace {

// Batches handed to the disk while the file is written.
constexpr long long kWriteBackBytes = 8LL * 1024 * 1024;
constexpr const char* kMetaHeader = "aed360 part 1";

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

std::string PartPathOf(const std::string& target) { return target + ".part"; }
std::string PartMetaPathOf(const std::string& target) { return target + ".part.meta"; }

namespace {

// The target of a partial download's file: NAME.part, NAME.part.meta and the
// meta's temporary; empty for any other file.
std::string PartTargetOf(const std::string& path) {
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
  namespace fs = std::filesystem;
  std::vector<std::string> removed;
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  std::vector<std::string> stale;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string path = it->path().string();
    const std::string target = PartTargetOf(path);
    if (target.empty()) continue;
    const auto written = it->last_write_time(ec);
    const bool old = !ec && std::chrono::duration<double>(now - written).count() > maxAgeSeconds;
    if (old || !wanted(target)) stale.push_back(target);
  }
  std::sort(stale.begin(), stale.end());
  stale.erase(std::unique(stale.begin(), stale.end()), stale.end());
  for (const std::string& target : stale) {
    for (const std::string& path : {PartPathOf(target), PartMetaPathOf(target), PartMetaPathOf(target) + ".tmp"})
      ::unlink(path.c_str());
    removed.push_back(target);
  }
  return removed;
}

PartFile::PartFile(std::string target)
    : target_(std::move(target)), part_(PartPathOf(target_)), meta_(PartMetaPathOf(target_)) {}

PartFile::~PartFile() {
  Close();
  Remove();
}

bool PartFile::OpenFile(int flags, std::string* error) {
  const std::string parent = std::filesystem::path(target_).parent_path().string();
  if (!parent.empty()) CreateDirectories(parent);
  fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd_ < 0) return Failed("cannot write " + part_, errno, error);
  owned_ = true;
  struct stat st {};
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  if (::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) return Failed("cannot write " + part_, errno, error);
  writeBackFrom_ = size_;
  waitFrom_ = -1;
  return true;
}

bool PartFile::Failed(const std::string& what, int err, std::string* error) {
  errorNumber_ = err;
  if (error) *error = what + ": " + ErrnoText(err);
  return false;
}

bool PartFile::Open(std::string* error) {
  ::unlink(meta_.c_str());
  return OpenFile(O_TRUNC, error);
}

bool PartFile::OpenToResume(std::string* error) { return OpenFile(0, error); }

std::optional<PartValidator> PartFile::ReadMeta() const {
  const std::optional<std::string> text = ReadTextFile(meta_);
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  std::string line;
  if (!std::getline(in, line) || line != kMetaHeader) return std::nullopt;
  PartValidator v;
  while (std::getline(in, line)) {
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
  ::unlink(meta_.c_str());
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return Failed("cannot write " + part_, errno, error);
  size_ = 0;
  writeBackFrom_ = 0;
  waitFrom_ = -1;
  return true;
}

bool PartFile::Write(const char* data, size_t size, std::string* error) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failed("cannot write " + part_, errno, error);
    }
    data += n;
    size -= static_cast<size_t>(n);
    size_ += n;
  }
  if (size_ - writeBackFrom_ >= kWriteBackBytes) WriteBack();
  return true;
}

void PartFile::WriteBack() {
  // Start writing the new batch; wait for the one before, which had a whole
  // batch's time to reach the disk. Failures here only lose the overlap: the
  // final flush reports real errors.
  ::sync_file_range(fd_, writeBackFrom_, size_ - writeBackFrom_, SYNC_FILE_RANGE_WRITE);
  if (waitFrom_ >= 0)
    ::sync_file_range(fd_, waitFrom_, writeBackFrom_ - waitFrom_,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  waitFrom_ = writeBackFrom_;
  writeBackFrom_ = size_;
}

bool PartFile::Flush(std::string* error) {
  if (fd_ < 0) {
    if (error) *error = "cannot store " + part_ + ": not open";
    return false;
  }
  int err = ::fsync(fd_) != 0 ? errno : 0;
  if (::close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  if (err != 0) return Failed("cannot store " + part_, err, error);
  flushed_ = true;
  return true;
}

bool PartFile::Commit(std::string* error) {
  if (!owned_ || !flushed_) {
    if (error) *error = owned_ ? "not flushed" : "discarded";
    return false;
  }
  if (std::rename(part_.c_str(), target_.c_str()) != 0) {
    Failed("cannot store " + target_, errno, error);
    Remove();
    return false;
  }
  owned_ = false;
  ::unlink(meta_.c_str());
  // The data is on disk; the new name is only once its folder is.
  SyncFolder(std::filesystem::path(target_).parent_path().string());
  return true;
}

void PartFile::Keep() {
  Close();
  owned_ = false;
}

void PartFile::Remove() {
  if (!owned_) return;
  ::unlink(part_.c_str());
  ::unlink(meta_.c_str());
  owned_ = false;
}

void PartFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace eng
