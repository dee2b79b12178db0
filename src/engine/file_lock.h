#pragma once
#include <string>

namespace eng {

// An exclusive advisory lock on a lock file (made, with its folder, when
// missing), held for the object's lifetime. Processes on one data folder, and
// threads that each take their own, wait for one another: what a holder
// reads, rewrites or appends no other holder sees half done. The lock goes
// with the process, so a crash never leaves it taken.
class FileLock {
 public:
  // Waits until the lock is held, or fails (Held() false, Error() says why).
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace eng
