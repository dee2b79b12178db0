/*
 * Makes the lock file's folder, then asks the storage current at that moment for the lock.
 */
#include "engine/file_lock.h"

#include <filesystem>

#include "engine/files.h"
#include "engine/storage.h"

namespace eng {

FileLock::FileLock(const std::string& path) {
  const std::string parent = std::filesystem::path(path).parent_path().string();
  if (!parent.empty() && !CreateDirectories(parent)) {
    error_ = "cannot create folder " + parent;
    return;
  }
  held_ = CurrentStorage().LockFile(path, &error_);
}

// Defined here, where HeldLock is complete, as unique_ptr's deleter needs.
FileLock::~FileLock() = default;

}  // namespace eng
