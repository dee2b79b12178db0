#pragma once
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

// Both pop-up pages on both canvases: "Canvas_MO/Page_PopUpOneButton/okButton",
// "Canvas_MO/Page_PopUpDoubleButton/firstButton", and so on. Without
// `background` (the experience) a pop-up's shade dims the video behind it.
void MakePopups(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder,
                bool background = true);

}  // namespace aed::scenes
