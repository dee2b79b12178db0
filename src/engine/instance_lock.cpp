/*
 * Claims the lock through the installed storage once, at construction, and keeps the result;
 * destroying the object releases it.
 */
#include "engine/instance_lock.h"

#include "engine/storage.h"

namespace eng {

InstanceLock::InstanceLock(const std::string& path) {
  LockClaim claim = CurrentStorage().ClaimFile(path);
  held_ = std::move(claim.lock);
  heldElsewhere_ = claim.heldElsewhere;
  holderPid_ = claim.holderPid;
  error_ = std::move(claim.error);
}

InstanceLock::~InstanceLock() = default;

}  // namespace eng
