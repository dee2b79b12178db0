#pragma once
#include <memory>
#include <string>

namespace eng {

class HeldLock;

// An exclusive advisory lock on a lock file (made, with its folder, when
// missing), held for the object's lifetime. Processes on one data folder, and
// threads that each take their own, wait for one another: what a holder
// reads, rewrites or appends no other holder sees half done. The lock goes
// with the process, so a crash never leaves it taken. Taken from the installed
// storage.
class FileLock {
 public:
  // Waits until the lock is held, or fails (Held() false, Error() says why).
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return held_ != nullptr; }
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<HeldLock> held_;
  std::string error_;
};

}  // namespace eng
