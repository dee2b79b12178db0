#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/asset_archive.h"

typedef struct zip zip_t;  // as <zip.h> declares it

namespace plat {

// A zip file as an asset archive. Each load runs on its own worker with its
// own handle on the file, so loads never share libzip state. Texts come back
// in memory; clips are extracted into a folder beside the archive
// (ARCHIVE + ".clips/"), which closing removes.
class ZipAssetArchive : public eng::AssetArchive {
 public:
  ~ZipAssetArchive() override;

  // nullptr with *error for a missing, unreadable or damaged file.
  static std::unique_ptr<ZipAssetArchive> Open(const std::string& path, std::string* error);

  const std::string& Path() const override { return path_; }
  bool IsOpen() const override { return zip_ != nullptr; }
  std::vector<std::string> EntryNames() const override;
  bool Contains(std::string_view name) const override;
  std::shared_ptr<eng::AssetRequest> LoadAssetAsync(const std::string& name) override;
  void Close() override;

  const std::string& ClipFolder() const { return clipFolder_; }

  // Largest text asset read into memory.
  static constexpr long long kMaxTextBytes = 64ll << 20;

 private:
  ZipAssetArchive(std::string path, zip_t* zip);

  std::string path_;
  std::string clipFolder_;
  zip_t* zip_ = nullptr;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::vector<std::thread> workers_;
};

class ZipArchiveOpener : public eng::AssetArchiveOpener {
 public:
  std::unique_ptr<eng::AssetArchive> Open(const std::string& path, std::string* error) override {
    return ZipAssetArchive::Open(path, error);
  }
};

}  // namespace plat
