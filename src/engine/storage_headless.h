#pragma once
#include "engine/storage.h"

namespace eng {

// Storage on the standard library's files, for tests and for platforms that
// have nothing closer to the disk: the same names and the same results, but
// nothing is flushed to disk (a power cut may lose what was written) and
// locks hold between the holders of this process only. Back ends that can
// flush and lock override those operations and keep the rest.
class HeadlessStorage : public Storage {
 public:
  bool FileExists(const std::string& path) const override;
  bool DirectoryExists(const std::string& path) const override;
  bool CreateDirectories(const std::string& path) override;
  std::optional<std::string> ReadTextFile(const std::string& path) const override;
  long long FileSizeOf(const std::string& path) const override;
  bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) override;
  bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error) override;
  bool DeleteFile(const std::string& path) override;
  int RenameFile(const std::string& from, const std::string& to) override;
  int RenameFileNoReplace(const std::string& from, const std::string& to) override;
  std::vector<std::string> ListFiles(const std::string& dir) const override;
  std::vector<StoredFileAge> ListFilesBelow(const std::string& folder) const override;
  std::optional<long long> FreeMegabytes(const std::string& path) const override;
  std::unique_ptr<StoredFileWriter> OpenForWriting(const std::string& path, bool truncate, int* errorNumber) override;
  std::unique_ptr<HeldLock> LockFile(const std::string& path, std::string* error) override;
  LockClaim ClaimFile(const std::string& path) override;
  std::optional<std::string> ReadPrivateFile(const std::string& path, long long maxBytes, std::string* why) override;

 protected:
  bool FlushFolder(const std::string& folder) override;
  // The folder `path` is in, made when missing; false with *error when it cannot be.
  bool MakeParentFolder(const std::string& path, std::string* error);
  // Before an atomic write: a path that is not empty, its folder made.
  bool ReadyToWriteAtomically(const std::string& path, std::string* error);
};

}  // namespace eng
