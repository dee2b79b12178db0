/*
 * Forwards file operations to whichever storage CurrentStorage() returns at the time of the call,
 * keeping no state here. The two renames get an error code back and turn it into a bool and a
 * message. JoinPath works on the strings alone and touches no storage.
 */
#include "engine/files.h"

#include <cerrno>

#include "engine/storage.h"

namespace eng {

bool FileExists(const std::string& path) { return CurrentStorage().FileExists(path); }
bool DirectoryExists(const std::string& path) { return CurrentStorage().DirectoryExists(path); }
bool CreateDirectories(const std::string& path) { return CurrentStorage().CreateDirectories(path); }
bool SyncFolder(const std::string& folder) { return CurrentStorage().SyncFolder(folder); }
std::optional<std::string> ReadTextFile(const std::string& path) { return CurrentStorage().ReadTextFile(path); }
long long FileSizeOf(const std::string& path) { return CurrentStorage().FileSizeOf(path); }

bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) {
  return CurrentStorage().WriteTextFileAtomic(path, text, error);
}

bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error) {
  return CurrentStorage().AppendLineDurable(path, line, error);
}

bool DeleteFile(const std::string& path) { return CurrentStorage().DeleteFile(path); }

bool RenameFile(const std::string& from, const std::string& to, std::string* error) {
  const int err = CurrentStorage().RenameFile(from, to);
  // Zero is success, and the short circuit then leaves *error untouched.
  return err == 0 || StorageFailed(error, "cannot rename " + from + " to " + to, err);
}

bool RenameFileNoReplace(const std::string& from, const std::string& to, bool* existed, std::string* error) {
  const int err = CurrentStorage().RenameFileNoReplace(from, to);
  // Written on every outcome: true for EEXIST alone, false on success and on other errors.
  if (existed) *existed = err == EEXIST;
  return err == 0 || StorageFailed(error, "cannot rename " + from + " to " + to, err);
}

std::vector<std::string> ListFiles(const std::string& dir) { return CurrentStorage().ListFiles(dir); }

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  // The first character of a stays even when it is a slash, so the root survives: "/" and "etc"
  // give "/etc", while "a//" and "/b" give "a/b".
  size_t end = a.size();
  while (end > 1 && a[end - 1] == '/') --end;
  std::string joined = a.substr(0, end);
  size_t start = b.find_first_not_of('/');
  // b is slashes only, so nothing is left to append: "a/" and "//" give "a".
  if (start == std::string::npos) return joined;
  if (joined.back() != '/') joined += '/';
  joined.append(b, start, std::string::npos);
  return joined;
}

std::optional<long long> FreeMegabytes(const std::string& path) { return CurrentStorage().FreeMegabytes(path); }

}  // namespace eng
