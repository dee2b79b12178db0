#pragma once
#include <string>

#include "engine/engine.h"

namespace plat {

// Writes the current back buffer (width x height pixels) as a PNG.
bool SaveScreenshot(const std::string& path, int width, int height);

// Writes one line per image drawn on the screen canvases, in drawing order:
//   PATH <tab> LEFT TOP RIGHT BOTTOM <tab> R G B A <tab> PICTURE
// with the rect in window pixels from the top left, the colour as drawn
// (0..255, group alpha applied) and the picture's name ("-": a plain rect).
// Tests check a screenshot against it.
bool WriteScreenLayout(const eng::Engine& engine, const std::string& path);

}  // namespace plat
