#pragma once
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testsupport {

// Makes an existing folder read-only for this process for as long as it
// lives, as a locked-down or read-only device storage would be: a read-only
// bind mount of it over itself for root (whom no mode stops), its mode
// otherwise. Ok() is false (and the test should skip) when neither works.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
    if (::geteuid() != 0) {
      struct stat st {};
      if (::stat(path_.c_str(), &st) == 0 && ::chmod(path_.c_str(), 0555) == 0) {
        mode_ = st.st_mode & 07777;
        ok_ = ::access(path_.c_str(), W_OK) != 0;
      }
      return;
    }
    if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
    mounted_ = true;
    ok_ = ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (mode_) ::chmod(path_.c_str(), mode_);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Ok() const { return ok_; }

 private:
  std::string path_;
  bool ok_ = false;
  bool mounted_ = false;
  mode_t mode_ = 0;
};

}  // namespace testsupport
