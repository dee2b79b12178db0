// Asset archives: a file of any content opens or is refused with a reason;
// every entry of one that opens loads or fails, and its clips stay in the
// archive's clip folder, which closing removes.
#include <chrono>
#include <filesystem>
#include <thread>

#include "fuzz_support.h"
#include "platform/zip/zip_asset_archive.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzsupport::WriteScratch("archive.zip", fuzzsupport::Text(data, size));
  std::string error;
  plat::ZipArchiveOpener opener;
  std::unique_ptr<eng::AssetArchive> opened = opener.Open(path, &error);
  if (!opened) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  auto* archive = dynamic_cast<plat::ZipAssetArchive*>(opened.get());
  FUZZ_CHECK(archive && archive->IsOpen());
  std::vector<std::shared_ptr<eng::AssetRequest>> loads;
  for (const std::string& name : archive->EntryNames()) {
    FUZZ_CHECK(archive->Contains(name));
    if (loads.size() < 8) loads.push_back(archive->LoadAssetAsync(name));
  }
  loads.push_back(archive->LoadAssetAsync("not in the archive"));
  for (const auto& load : loads) {
    while (!load->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    FUZZ_CHECK(load->Succeeded() || !load->Error().empty());
    if (load->Kind() == eng::AssetKind::VideoClip) {
      const fs::path clip = fs::weakly_canonical(load->ClipPath());
      const fs::path folder = fs::weakly_canonical(archive->ClipFolder());
      FUZZ_CHECK(clip.parent_path() == folder || clip.string().rfind(folder.string() + "/", 0) == 0);
      FUZZ_CHECK(fs::is_regular_file(clip));
    }
  }
  FUZZ_CHECK(!loads.back()->Succeeded());
  const std::string clips = archive->ClipFolder();
  archive->Close();
  FUZZ_CHECK(!fs::exists(clips));
  return 0;
}
