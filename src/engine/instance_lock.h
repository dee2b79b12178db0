#pragma once
#include <memory>
#include <string>

namespace eng {

class HeldLock;

// The claim of one process on a folder: an exclusive advisory lock on a lock
// file, taken without waiting and held for the object's lifetime. The lock
// goes with the process, so a crash never leaves the folder claimed. The
// holder's process id is written into the file so that the next one can say
// who holds it. Claimed from the installed storage.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Held, also on a file it could only open to read (its process id then unwritten).
  bool Held() const { return held_ != nullptr; }
  // Not held because another process holds it (else Error() says why).
  bool HeldElsewhere() const { return heldElsewhere_; }
  // The holder's process id as its file says; 0 when it says none.
  long HolderPid() const { return holderPid_; }
  const std::string& Error() const { return error_; }

 private:
  std::unique_ptr<HeldLock> held_;
  bool heldElsewhere_ = false;
  long holderPid_ = 0;
  std::string error_;
};

}  // namespace eng
