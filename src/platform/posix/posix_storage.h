#pragma once
#include "engine/storage_headless.h"

namespace plat {

// The storage on POSIX files: what the standard library cannot do is done
// here. Files and folders are flushed to disk (fsync) before a write says it
// is done, a rename that must not replace asks the kernel (renameat2), locks
// are flock locks that hold between processes, a downloaded file is handed
// to the disk in batches while it is written (sync_file_range), and a secret
// file's owner is checked on the file opened.
class PosixStorage : public eng::HeadlessStorage {
 public:
  long long FileSizeOf(const std::string& path) const override;
  bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) override;
  bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error) override;
  int RenameFile(const std::string& from, const std::string& to) override;
  int RenameFileNoReplace(const std::string& from, const std::string& to) override;
  std::unique_ptr<eng::StoredFileWriter> OpenForWriting(const std::string& path, bool truncate,
                                                        int* errorNumber) override;
  std::unique_ptr<eng::HeldLock> LockFile(const std::string& path, std::string* error) override;
  eng::LockClaim ClaimFile(const std::string& path) override;
  std::optional<std::string> ReadPrivateFile(const std::string& path, long long maxBytes, std::string* why) override;

 protected:
  bool FlushFolder(const std::string& folder) override;
};

}  // namespace plat
