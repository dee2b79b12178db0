#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/files.h"

namespace testsupport {

// Watches the engine's folder flushes for as long as it lives, keeping with
// each the names the folder held at that moment: a name is durable only once
// a flush of its folder came after it was made.
class FolderSyncs {
 public:
  FolderSyncs() {
    eng::ObserveFolderSyncs([this](const std::string& folder) {
      const std::filesystem::path at = Resolved(folder.empty() ? "." : folder);
      std::vector<std::string> names;
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(at, ec)) names.push_back(e.path().filename().string());
      std::lock_guard<std::mutex> lock(mutex_);
      flushes_.emplace_back(at, std::move(names));
    });
  }
  ~FolderSyncs() { eng::ObserveFolderSyncs({}); }
  FolderSyncs(const FolderSyncs&) = delete;
  FolderSyncs& operator=(const FolderSyncs&) = delete;

  // Whether `path` (a file or a folder) was in its folder at a flush of that folder.
  bool Flushed(const std::string& path) const {
    const std::filesystem::path p = Resolved(path);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [folder, names] : flushes_)
      if (folder == p.parent_path())
        for (const std::string& name : names)
          if (name == p.filename().string()) return true;
    return false;
  }

 private:
  static std::filesystem::path Resolved(const std::string& path) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  }

  mutable std::mutex mutex_;
  std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> flushes_;
};

}  // namespace testsupport
