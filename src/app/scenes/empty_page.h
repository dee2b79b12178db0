#pragma once
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

// The page with nothing on it, on both canvases ("Canvas_MO/Page_Empty");
// `background`: whether the canvas background shows behind it.
void MakeEmptyPage(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder,
                   bool background);

}  // namespace aed::scenes
