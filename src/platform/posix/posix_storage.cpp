/*
 * Does the storage's file work with POSIX calls and flushes text to disk before reporting it as
 * written. Text goes either whole into a temporary file that is then renamed over the target, or
 * as one line onto the end of a file. A downloaded file goes through a writer that owns its
 * descriptor until FlushAndClose, and a lock lasts as long as the object holding its descriptor.
 * Failures come back as an errno value or as a message built from one, so errno is saved before a
 * clean-up call can change it.
 */
#include "platform/posix/posix_storage.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/private_file.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

// Batches handed to the disk while a downloaded file is written.
constexpr long long kWriteBackBytes = 8LL * 1024 * 1024;

std::string ParentOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// write may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with the other 6.
// On failure errno is left for the caller, and part of the data may already be in the file.
bool WriteAll(int fd, const char* data, size_t left) {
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

class PosixWriter : public eng::StoredFileWriter {
 public:
  // Takes over fd, which must stand at the end of the size bytes already there; batches are
  // counted from that point on.
  PosixWriter(int fd, long long size) : fd_(fd), size_(size), writeBackFrom_(size) {}
  ~PosixWriter() override {
    // After FlushAndClose fd_ is -1, so a number that may by then belong to another file is not
    // closed again.
    if (fd_ >= 0) ::close(fd_);
  }
  long long Size() const override { return size_; }

  int Write(const char* data, size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd_, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;  // what went before stays counted: it is in the file
      }
      data += n;
      size -= static_cast<size_t>(n);
      size_ += n;
    }
    // Looked at once per call, so a batch can be larger than the limit: with 7 MiB pending, a 3
    // MiB write hands over 10 MiB.
    if (size_ - writeBackFrom_ >= kWriteBackBytes) WriteBack();
    return 0;
  }

  int Truncate() override {
    // ftruncate leaves the file offset where it was; without the seek the next write would leave a
    // run of zeros before it.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0) return errno;
    size_ = 0;
    writeBackFrom_ = 0;
    waitFrom_ = -1;
    return 0;
  }

  int FlushAndClose() override {
    // The first error is the one returned: a failing close counts only when the flush succeeded.
    int err = ::fsync(fd_) != 0 ? errno : 0;
    if (::close(fd_) != 0 && err == 0) err = errno;
    fd_ = -1;
    return err;
  }

 private:
  // Start writing the new batch; wait for the one before, which had a whole
  // batch's time to reach the disk, so that dirty pages never pile up and the
  // final flush is short. Failures here only lose the overlap: the final
  // flush reports real errors.
  void WriteBack() {
    ::sync_file_range(fd_, writeBackFrom_, size_ - writeBackFrom_, SYNC_FILE_RANGE_WRITE);
    // With batches of 8 MiB, the first call waits for nothing, the second starts 8 to 16 MiB and
    // waits for 0 to 8.
    if (waitFrom_ >= 0)
      ::sync_file_range(fd_, waitFrom_, writeBackFrom_ - waitFrom_,
                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    waitFrom_ = writeBackFrom_;
    writeBackFrom_ = size_;
  }

  int fd_;
  long long size_;
  long long writeBackFrom_;  // start of the batch not yet handed to the disk
  long long waitFrom_ = -1;  // start of the batch handed over and not yet waited for
};

// Closing the descriptor releases its flock.
class PosixLock : public eng::HeldLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override { ::close(fd_); }

 private:
  int fd_;
};

int Flock(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? 0 : errno;
}

long ReadPid(int fd) {
  char text[32] = {};
  // The last byte of the buffer stays zero to end the string for strtol. An empty or unreadable
  // file gives 0.
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? std::strtol(text, nullptr, 10) : 0;
}

}  // namespace

bool PosixStorage::FlushFolder(const std::string& folder) {
  // ParentOf gives an empty folder for a bare file name, which means the current directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

long long PosixStorage::FileSizeOf(const std::string& path) const {
  // No allocation: cheap enough to watch a file every frame.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

bool PosixStorage::AppendLineDurable(const std::string& path, const std::string& line, std::string* error) {
  if (!MakeParentFolder(path, error)) return false;
  // Asked before O_CREAT can make the file: only a new name needs its folder synced as well.
  const bool existed = FileExists(path);
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return eng::StorageFailed(error, "cannot open " + path, errno);
  const off_t size = ::lseek(fd, 0, SEEK_END);
  char last = '\n';
  // The last byte lets LineToAppend see whether the file ends in an unfinished line. An empty
  // file, or one whose last byte cannot be read, counts as ending with a newline.
  if (size > 0 && ::pread(fd, &last, 1, size - 1) != 1) last = '\n';
  const std::string text = eng::LineToAppend(line, last);
  bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  // Cuts off a partly written line: a 100-byte file that took 7 bytes of it goes from 107 back to
  // 100.
  if (!ok && size >= 0 && ::ftruncate(fd, size) == 0) ::fsync(fd);
  ::close(fd);
  if (!ok) return eng::StorageFailed(error, "cannot write " + path, err);
  if (!existed) SyncFolder(ParentOf(path));
  return true;
}

bool PosixStorage::WriteTextFileAtomic(const std::string& path, const std::string& text, std::string* error) {
  if (!ReadyToWriteAtomically(path, error)) return false;
  // The temporary file lies in the target's folder because rename cannot cross file systems.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return eng::StorageFailed(error, "cannot create " + tmp, errno);
  bool ok = WriteAll(fd, text.data(), text.size());
  int err = ok ? 0 : errno;
  // Flushed before the rename, or a crash could leave the final name on a file whose text never
  // reached the disk.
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
    return eng::StorageFailed(error, "cannot write " + tmp, err);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return eng::StorageFailed(error, "cannot rename " + tmp + " to " + path, err);
  }
  SyncFolder(ParentOf(path));
  return true;
}

int PosixStorage::RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixStorage::RenameFileNoReplace(const std::string& from, const std::string& to) {
  int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && errno == EINVAL) {
    // A file system without the flag: look first (one process owns these files).
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link at the new name also counts as
    // taken.
    if (fs::exists(fs::symlink_status(to, ec))) {
      errno = EEXIST;
    } else {
      rc = ::rename(from.c_str(), to.c_str());
    }
  }
  if (rc != 0) return errno;
  SyncFolder(ParentOf(to));
  return 0;
}

std::unique_ptr<eng::StoredFileWriter> PosixStorage::OpenForWriting(const std::string& path, bool truncate,
                                                                    int* errorNumber) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0644);
  if (fd < 0) {
    *errorNumber = errno;
    return nullptr;
  }
  struct stat st {};
  const long long size = ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  // Without truncation, writing goes on after what is there: a file of 500 bytes gets its next
  // byte at offset 500.
  if (::lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0) {
    *errorNumber = errno;
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixWriter>(fd, size);
}

std::unique_ptr<eng::HeldLock> PosixStorage::LockFile(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    eng::StorageFailed(error, "cannot open " + path, errno);
    return nullptr;
  }
  // Waits for as long as another holder keeps the lock, unlike ClaimFile.
  if (const int err = Flock(fd, LOCK_EX)) {
    eng::StorageFailed(error, "cannot lock " + path, err);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixLock>(fd);
}

eng::LockClaim PosixStorage::ClaimFile(const std::string& path) {
  eng::LockClaim claim;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot be written may still hold the file: a lock needs no writing.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    eng::StorageFailed(&claim.error, "cannot open " + path, errno);
    return claim;
  }
  if (const int err = Flock(fd, LOCK_EX | LOCK_NB)) {
    claim.heldElsewhere = err == EWOULDBLOCK;
    if (claim.heldElsewhere) {
      // This is 0 when the holder has not written its number.
      claim.holderPid = ReadPid(fd);
      claim.error = path + " is held by another process";
    } else {
      eng::StorageFailed(&claim.error, "cannot lock " + path, err);
    }
    ::close(fd);
    return claim;
  }
  // Only a message reads it: a failed write leaves the lock as good.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, since 42 written over 12345 would leave the old line's last digits behind. This
  // happens only under the lock, so a process that loses the claim leaves the holder's number
  // alone.
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
    claim.holderPid = ::getpid();
  claim.lock = std::make_unique<PosixLock>(fd);
  return claim;
}

std::optional<std::string> PosixStorage::ReadPrivateFile(const std::string& path, long long maxBytes,
                                                         std::string* why) {
  auto fail = [why](const std::string& reason) { return eng::RefusePrivateFile(why, reason); };
  // The checks are made on the file opened, not on a name that could change in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the regular-file check
  // below then refuses it.
  if (fd < 0) return fail(path + " cannot be opened (" + std::strerror(errno) + ")");
  struct stat st {};
  std::string text;
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = path + " cannot be examined (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    problem = path + " is not a regular file";
  } else if (st.st_uid != ::geteuid()) {
    problem = path + " belongs to another user; it must be this user's own";
  } else if (st.st_mode & 077) {
    // One permission bit for group or others is enough to refuse: 0600 passes, 0640 does not.
    problem = eng::OpenToOthersProblem(path, st.st_mode);
  } else if (st.st_size > maxBytes) {
    problem = eng::TooLongProblem(path, maxBytes);
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = path + " cannot be read (" + std::strerror(errno) + ")";
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      // The file can grow after fstat, so the bytes read are counted too; exactly maxBytes still
      // passes.
      if (static_cast<long long>(text.size()) > maxBytes) {
        problem = eng::TooLongProblem(path, maxBytes);
        break;
      }
    }
  }
  ::close(fd);
  if (!problem.empty()) return fail(problem);
  return text;
}

}  // namespace plat
