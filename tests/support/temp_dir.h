#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, named
// aed360-<label>-XXXXXX so that runs side by side never share one, removed
// with everything in it when the object goes. Throws when it cannot be made,
// which fails the test that wanted it.
class TempDir {
 public:
  explicit TempDir(std::string_view label = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // The path of `name` inside the folder.
  std::string At(std::string_view name) const;
  // Writes `bytes` to `name`, making its folders on the way; the full path.
  std::string Put(std::string_view name, std::string_view bytes) const;
  // What `name` holds; empty when it is missing.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The whole of a file; empty when it is missing.
std::string ReadFile(const std::filesystem::path& path);
// Writes `bytes` to `path`, making its folders on the way.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace testsupport
