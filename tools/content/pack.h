#pragma once
#include <string>

namespace tool {

// Packs STEM.mp4, its low-quality copy STEM_low.mp4, STEM_bookmarks.txt and
// STEM_poi.txt from `dir` into `out`. The low copy is stored under the name
// the application asks for (aed::LowQualityName), which differs from STEM_low.mp4
// when the stem itself ends in one of those letters; *note then says so.
bool PackEntry(const std::string& dir, const std::string& stem, const std::string& out, std::string* error,
               std::string* note = nullptr);

}  // namespace tool
