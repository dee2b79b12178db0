#include "engine/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::mutex& ObserverMutex() {
  static std::mutex m;
  return m;
}

std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  if (DirectoryExists(path)) return true;
  // Made one by one from the outermost missing one, each flushed into its parent.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = fs::path(path).lexically_normal(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec) && !DirectoryExists(it->string())) return false;
    const fs::path parent = it->parent_path();
    SyncFolder(parent.empty() ? "." : parent.string());
  }
  return DirectoryExists(path);
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool synced = false;
  if (fd >= 0) {
    synced = ::fsync(fd) == 0;
    ::close(fd);
  }
  std::function<void(const std::string&)> observer;
  {
    std::lock_guard<std::mutex> lock(ObserverMutex());
    observer = Observer();
  }
  if (observer) observer(folder);
  return synced;
}

void ObserveFolderSyncs(std::function<void(const std::string& folder)> observer) {
  std::lock_guard<std::mutex> lock(ObserverMutex());
  Observer() = std::move(observer);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

long long FileSizeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

bool AppendLineDurable(const std::string& path, const std::string& line, std::string* error) {
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !DirectoryExists(parent.string()) && !CreateDirectories(parent.string())) {
    SetError(error, "cannot create folder " + parent.string());
    return false;
  }
  const bool existed = FileExists(path);
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, "cannot open " + path + ": " + ErrnoText(errno));
    return false;
  }
  const off_t size = ::lseek(fd, 0, SEEK_END);
  char last = '\n';
  if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1) last = '\n';
  std::string text;
  text.reserve(line.size() + 2);
  if (last != '\n') text += '\n';
  text += line;
  text += '\n';
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (!ok && size >= 0 && ::ftruncate(fd, size) == 0) ::fsync(fd);
  ::close(fd);
  if (!ok) {
    SetError(error, "cannot write " + path + ": " + ErrnoText(err));
    return false;
  }
  if (!existed) SyncFolder(parent.string());
  return true;
}

bool WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) {
  if (path.empty()) {
    SetError(error, "empty path");
    return false;
  }
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !DirectoryExists(parent.string()) && !CreateDirectories(parent.string())) {
    SetError(error, "cannot create folder " + parent.string());
    return false;
  }
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, "cannot create " + tmp + ": " + ErrnoText(errno));
    return false;
  }
  bool ok = WriteAll(fd, text);
  int err = ok ? 0 : errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    SetError(error, "cannot write " + tmp + ": " + ErrnoText(err));
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    SetError(error, "cannot rename " + tmp + " to " + path + ": " + ErrnoText(err));
    return false;
  }
  SyncFolder(parent.string());
  return true;
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st) || fs::is_directory(st)) return false;
  return fs::remove(path, ec) && !ec;
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    SetError(error, "cannot rename " + from + " to " + to + ": " + ErrnoText(errno));
    return false;
  }
  return true;
}

bool RenameFileNoReplace(const std::string& from, const std::string& to, bool* existed, std::string* error) {
  if (existed) *existed = false;
  int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && errno == EINVAL) {
    // A file system without the flag: look first (one process owns these files).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
      errno = EEXIST;
    } else {
      rc = ::rename(from.c_str(), to.c_str());
    }
  }
  if (rc == 0) {
    SyncFolder(fs::path(to).parent_path().string());
    return true;
  }
  if (existed) *existed = errno == EEXIST;
  SetError(error, "cannot rename " + from + " to " + to + ": " + ErrnoText(errno));
  return false;
}

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string JoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  size_t end = a.size();
  while (end > 1 && a[end - 1] == '/') --end;
  std::string joined = a.substr(0, end);
  size_t start = b.find_first_not_of('/');
  if (start == std::string::npos) return joined;
  if (joined.back() != '/') joined += '/';
  joined.append(b, start, std::string::npos);
  return joined;
}

std::optional<long long> FreeMegabytes(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
  if (ec) return std::nullopt;
  // A folder that is about to be created lives on its nearest existing ancestor.
  while (!fs::exists(p, ec)) {
    fs::path up = p.parent_path();
    if (up == p) return std::nullopt;
    p = up;
  }
  const fs::space_info space = fs::space(p, ec);
  if (ec) return std::nullopt;
  return static_cast<long long>(space.available / 1048576ULL);
}

}  // namespace eng
