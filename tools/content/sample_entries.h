#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tool {

// One entry of the video database, by the names the configuration uses.
struct SampleEntry {
  std::string scenario;  // "ExtraOspedaliero", "Pediatrico"
  std::string dae;       // "Zoll", "Physio", "Philips"
  std::string language;  // "it", "en"
  int index = 0;         // position in AllSampleEntries

  std::string Stem() const { return scenario + "_" + dae + "_" + language; }
  std::string Video() const { return Stem() + ".mp4"; }
  std::string LowVideo() const { return Stem() + "_low.mp4"; }
  std::string Bookmarks() const { return Stem() + "_bookmarks.txt"; }
  std::string Poi() const { return Stem() + "_poi.txt"; }
  std::string Archive() const { return Stem() + ".zip"; }  // served under "android/"
  bool Paediatric() const { return scenario == "Pediatrico"; }
};

// The twelve: each scenario, AED model and language.
std::vector<SampleEntry> AllSampleEntries();
std::optional<SampleEntry> FindSampleEntry(const std::string& stem);

// The full-length video of an entry: 60 to 90 s, differing between entries.
double DefaultDuration(const SampleEntry& entry);

}  // namespace tool
