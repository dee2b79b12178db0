#pragma once
#include "app/scenes/scene_parts.h"

namespace aed::scenes {

// The device choice on both canvases: "Canvas_MO/Page_Device/mobileBtn",
// "Canvas_VR/Page_Device/vrBtn", their captions "btnMobile" and "btnVR"
// inside them, and "title".
void MakeDevicePage(eng::Engine& e, const Wiring& run, const CanvasPair& canvases, eng::Object* pageHolder);

}  // namespace aed::scenes
