#include "engine/part_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

namespace eng {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

struct PartFile::SyncState {
  std::atomic<bool> done{false};
  int error = 0;  // written before done is set
};

PartFile::PartFile(std::string target) : target_(std::move(target)), part_(target_ + ".part") {}

PartFile::~PartFile() { Discard(); }

bool PartFile::Open(std::string* error) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(target_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    errorNumber_ = errno;
    if (error) *error = "cannot write " + part_ + ": " + ErrnoText(errorNumber_);
    return false;
  }
  owned_ = true;
  return true;
}

bool PartFile::Write(const char* data, size_t size, std::string* error) {
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      errorNumber_ = errno;
      if (error) *error = "cannot write " + part_ + ": " + ErrnoText(errorNumber_);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void PartFile::BeginSync() {
  if (sync_ || fd_ < 0) return;
  sync_ = std::make_shared<SyncState>();
  // The worker owns the descriptor from here on; it touches nothing else, so
  // it may outlive this object (a discard while it flushes).
  std::thread([state = sync_, fd = fd_] {
    int err = ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && err == 0) err = errno;
    state->error = err;
    state->done.store(true, std::memory_order_release);
  }).detach();
  fd_ = -1;
}

bool PartFile::SyncDone() const { return sync_ && sync_->done.load(std::memory_order_acquire); }

bool PartFile::Commit(std::string* error) {
  if (!owned_ || !SyncDone()) {
    if (error) *error = owned_ ? "not flushed" : "discarded";
    return false;
  }
  if (sync_->error != 0) {
    errorNumber_ = sync_->error;
    if (error) *error = "cannot store " + part_ + ": " + ErrnoText(sync_->error);
    Discard();
    return false;
  }
  if (std::rename(part_.c_str(), target_.c_str()) != 0) {
    errorNumber_ = errno;
    if (error) *error = "cannot store " + target_ + ": " + ErrnoText(errorNumber_);
    Discard();
    return false;
  }
  owned_ = false;
  return true;
}

void PartFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (owned_) ::unlink(part_.c_str());
  owned_ = false;
}

}  // namespace eng
