/*
 * Builds the fixed list of entries and finds one by its stem; the position in the list sets the
 * default length.
 */
#include "sample_entries.h"

namespace tool {

std::vector<SampleEntry> AllSampleEntries() {
  std::vector<SampleEntry> all;
  for (const char* scenario : {"ExtraOspedaliero", "Pediatrico"})
    for (const char* dae : {"Zoll", "Physio", "Philips"})
      for (const char* language : {"it", "en"}) all.push_back({scenario, dae, language, static_cast<int>(all.size())});
  return all;
}

std::optional<SampleEntry> FindSampleEntry(const std::string& stem) {
  for (const SampleEntry& e : AllSampleEntries())
    if (e.Stem() == stem) return e;
  return std::nullopt;
}

// Index 0 gives 60 s, and index 5 gives 60 + 35 % 31 = 64 s.
double DefaultDuration(const SampleEntry& entry) { return 60.0 + (entry.index * 7) % 31; }

}  // namespace tool
