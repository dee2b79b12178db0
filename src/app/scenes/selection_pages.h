#pragma once
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

// The scenario page and the AED page with its download panel, on both
// canvases: "Canvas_MO/Page_SceneSelector/" + fixed::kOutOfHospitalButtonObject,
// "Canvas_MO/Page_DaeSelector/daeZollBtn", ".../downloadPanel/AbortDownloadBtn".
void MakeSelectionPages(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder);

}  // namespace aed::scenes
