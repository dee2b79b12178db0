#include "engine/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace eng {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

long ReadPid(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? std::strtol(text, nullptr, 10) : 0;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot be written may still hold the file: a lock needs no writing.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = "cannot open " + path + ": " + ErrnoText(errno);
    return;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    heldElsewhere_ = err == EWOULDBLOCK;
    if (heldElsewhere_) holderPid_ = ReadPid(fd);
    error_ = heldElsewhere_ ? path + " is held by another process" : "cannot lock " + path + ": " + ErrnoText(err);
    ::close(fd);
    return;
  }
  // Only a message reads it: a failed write leaves the lock as good.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
    holderPid_ = ::getpid();
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace eng
