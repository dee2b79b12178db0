/*
 * Opens the lock file, making its folder first, and blocks in flock; fd_ is set only once the lock
 * is held, so a failing step leaves it at -1 with the reason in error_.
 */
#include "engine/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/files.h"

namespace eng {

FileLock::FileLock(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  if (!parent.empty() && !CreateDirectories(parent)) {
    error_ = "cannot create folder " + parent;
    return;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error_ = "cannot open " + path + ": " + std::error_code(errno, std::generic_category()).message();
    return;
  }
  int rc;
  // A signal handler can interrupt the wait with EINTR, which means try again, not failure.
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    error_ = "cannot lock " + path + ": " + std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace eng
