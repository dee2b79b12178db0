// The preferences file: any content opens (a damaged file is set aside), and
// what the store writes back opens again undamaged with the same values.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

const char* const kKeys[] = {
    "language", "Gyro",   "LastUpdate", "AudioSettings_VolumeSFX", "AudioSettings_VolumeMusic", "int",
    "float",    "string", "a"};

struct Seen {
  bool has;
  int i;
  float f;
  std::string s;
  bool operator==(const Seen& o) const {
    return has == o.has && i == o.i && s == o.s && (f == o.f || (f != f && o.f != o.f));
  }
};

std::vector<Seen> Read(const eng::PreferencesStore& prefs) {
  std::vector<Seen> seen;
  for (const char* key : kKeys)
    seen.push_back({prefs.HasKey(key), prefs.GetInt(key, -7), prefs.GetFloat(key, -7.5f), prefs.GetString(key, "-")});
  return seen;
}

size_t FilesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = fuzzsupport::Scratch() / "prefs";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.json").string();
  fuzzsupport::WriteScratch("prefs/prefs.json", fuzzsupport::Text(data, size));

  std::vector<Seen> first;
  {
    eng::JsonFilePreferences prefs(path);
    first = Read(prefs);
    prefs.SetInt("fuzz.written", 1);  // writes the file through
    prefs.Save();
  }
  const size_t files = FilesIn(dir);
  eng::JsonFilePreferences again(path);
  FUZZ_CHECK(FilesIn(dir) == files);  // nothing more set aside: what was written reads
  FUZZ_CHECK(again.GetInt("fuzz.written") == 1);
  FUZZ_CHECK(Read(again) == first);
  return 0;
}
