#pragma once
#include <string>
#include <vector>

#include "sample_entries.h"

namespace tool {

inline constexpr const char* kSampleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The ffmpeg argument vector that draws an entry's equirectangular test video
// (1920x960, 30 fps) and its half-size low-quality copy in one run, with a
// beeping tone: compass marks N/E/S/W around the horizon, the scenario, model
// and language in every direction, a running clock, and labels where the
// points of interest lie.
std::vector<std::string> SampleVideoCommand(const SampleEntry& entry, double duration, const std::string& videoOut,
                                            const std::string& lowOut);

}  // namespace tool
